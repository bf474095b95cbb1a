/*
 * Answers the game's questions about its device from one DeviceState per Services object.
 * Language, platform and date come from an override when one is set and from the system otherwise,
 * while screen size, pixel ratio and touch are simply what the setters last stored. Whatever goes
 * through S() needs a live Services object, because Services::Current() aborts without one.
 * OpenURL records the address first, and only then decides whether the system gets it.
 */
#include "Engine/Device/Device.h"

#include "Engine/Core/Services.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "Engine/Core/Log.h"

#ifndef PIMO_VERSION
#define PIMO_VERSION "0.0.0"
#endif

struct DeviceState {
  std::string language;  // "" = ask the system
  std::string platform;  // "" = from the build
  int width = 1280, height = 720;
  float pixelRatio = 1;
  bool touch = false;
  // Empty means the local clock; no date value is reserved to say so.
  std::optional<LocalDate> today;
  bool headless = false;
  bool quit = false;
  std::string lastUrl;
  int fps = 60;
};
DeviceState* NewPart(DeviceState*) { return new DeviceState; }
void FreePart(DeviceState* p) { delete p; }

namespace {

DeviceState& S() { return *Services::Current().device; }

bool IsPlaceholderLocale(const std::string& lang) { return lang.empty() || lang == "C" || lang == "POSIX"; }

// "zh_TW.UTF-8@euro" -> "zh_TW"
std::string StripEncoding(std::string s) {
  // With none of these marks find_first_of gives npos, and substr then keeps the whole string.
  // Dashes become underscores, so "zh-Hans" and "zh_Hans" compare alike later.
  s = s.substr(0, s.find_first_of(".@:"));
  std::replace(s.begin(), s.end(), '-', '_');
  return s;
}

std::string SystemLanguage() {
  // SDL hands over a list that the caller frees, ended by an entry whose language is null. The
  // first real locale is copied into found before the list goes.
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    std::string found;
    for (SDL_Locale* l = list; l->language; ++l) {
      if (IsPlaceholderLocale(l->language)) continue;
      found = l->language;
      // The country may be null: "en" with "US" gives "en_US", and "en" alone stays "en".
      if (l->country && *l->country) found += std::string("_") + l->country;
      break;
    }
    SDL_free(list);
    if (!found.empty()) return StripEncoding(found);
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // Stripped before the test, so that "C.UTF-8" counts as the placeholder "C" and the next
    // variable gets its turn.
    if (v && !IsPlaceholderLocale(StripEncoding(v))) return StripEncoding(v);
  }
  return "en_US";
}

// URLs come from the game's own code, but only ever hand a browser or store
// address to the system, never a file or program.
bool IsOpenableUrl(const std::string& url) {
  auto colon = url.find(':');
  // No colon means no scheme, so a bare path or program name is refused.
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  // Schemes match in any case, "HTTPS" as well as "https". The unsigned char parameter matters:
  // tolower is undefined for negative values.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* ok : {"http", "https", "mailto", "market", "itms-apps", "itms-appss"})
    if (scheme == ok) return true;
  return false;
}

bool RunningHeadless() {
  if (S().headless) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

}  // namespace

// An override is returned just as it was given; without one the system is asked again on every
// call.
std::string Device::Language() { return S().language.empty() ? SystemLanguage() : S().language; }

bool Device::IsSimplifiedChinese() { return IsSimplifiedChineseLocale(Language()); }

bool Device::IsSimplifiedChineseLocale(const std::string& locale) {
  std::string s = StripEncoding(locale);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = s.find('_', start);
    // For the last part end is npos, and the huge length makes substr stop at the end of the
    // string. "zh-Hans-CN" gives "zh", "hans", "cn".
    parts.push_back(s.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The loop above pushes a part before it can leave, so parts[0] exists even for an empty locale.
  if (parts[0] != "zh") return false;
  // An explicit script decides; otherwise the region does.
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "hans") return true;
    if (parts[i] == "hant") return false;
  }
  // Reached only without a script part: "zh_SG" is simplified, while "zh_TW" and plain "zh" are
  // not. "zh_Hant_CN" was already settled above.
  for (size_t i = 1; i < parts.size(); ++i)
    if (parts[i] == "cn" || parts[i] == "sg") return true;
  return false;
}

std::string Device::Platform() {
  if (!S().platform.empty()) return S().platform;
  std::string p = SDL_GetPlatform();
  if (p == "iOS") return "iPhone";
  if (p == "Android") return "Android";
  return "Desktop";
}

int Device::ScreenWidth() { return S().width; }
int Device::ScreenHeight() { return S().height; }

LocalDate Device::Today() {
  if (S().today) return *S().today;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void Device::OpenURL(const std::string& url) {
  // Recorded before any check, so LastOpenedURL also reports addresses that were refused or failed
  // to open.
  S().lastUrl = url;
  if (RunningHeadless()) return;  // tests and scripted runs only record it
  if (!IsOpenableUrl(url)) {
    Log::Write("Not opening URL: " + url.substr(0, 200));
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) Log::Write("Could not open URL " + url + ": " + SDL_GetError());
}

std::string Device::LastOpenedURL() { return S().lastUrl; }

// Only raises a flag, which stays up until ResetQuit.
void Device::Quit() { S().quit = true; }
bool Device::QuitRequested() { return S().quit; }
void Device::ResetQuit() { S().quit = false; }

std::string Device::Version() { return PIMO_VERSION; }

// Zero or less goes back to 60, and 5000 is held to 1000, so the stored rate is always between 1
// and 1000.
void Device::SetTargetFrameRate(int fps) { S().fps = fps <= 0 ? 60 : std::min(fps, 1000); }
int Device::TargetFrameRate() { return S().fps; }

void Device::SetLanguage(const std::string& lang) { S().language = lang; }

bool Device::InBrowser() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}
void Device::SetPlatform(const std::string& platform) { S().platform = platform; }

namespace {
// Kept outside DeviceState, so it is shared by all Services objects and outlives them.
bool g_typesOnScreen = false;
}
bool Device::TypesOnScreen() { return g_typesOnScreen; }
void Device::SetTypesOnScreen(bool onScreen) { g_typesOnScreen = onScreen; }

void Device::SetScreenSize(int w, int h) {
  // Both sides must be positive or neither is stored: 0 by 720 leaves the old size whole.
  if (w > 0 && h > 0) {
    S().width = w;
    S().height = h;
  }
}

float Device::PixelRatio() { return S().pixelRatio; }
bool Device::TouchScreen() { return S().touch; }
void Device::SetPixelRatio(float ratio) {
  // A NaN fails both comparisons and is ignored too.
  if (ratio >= 0.5f && ratio <= 8) S().pixelRatio = ratio;
}
void Device::SetTouchScreen(bool touch) { S().touch = touch; }

void Device::SetToday(LocalDate d) { S().today = d; }
void Device::ClearToday() { S().today.reset(); }
void Device::SetHeadless(bool headless) { S().headless = headless; }
