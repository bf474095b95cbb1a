#include "Engine/Res/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <map>
#include <set>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Store/DataFolder.h"

#ifndef PIMO_RESOURCES_DIR
#define PIMO_RESOURCES_DIR "Resources"
#endif

static_assert(Sprite::kPixelFormat == SDL_PIXELFORMAT_ARGB8888);

namespace {

constexpr size_t kMaxTextBytes = 4u << 20;
constexpr size_t kMaxRemembered = 1000;  // refusals and decode failures we stay quiet about

// Searched in this order; the bare name covers files that carry their
// extension in the path already.
const char* const kAnyExt[] = {".txt", "", ".json", ".png", ".webp", ".jpg", ".ogg", ".wav", ".ttf", ".otf"};
const char* const kTextExt[] = {".txt", "", ".json"};
const char* const kImageExt[] = {".png", ".webp", ".jpg"};
const char* const kClipExt[] = {".ogg", ".wav"};

std::string& RootDir() {
  static std::string root = PIMO_RESOURCES_DIR;
  return root;
}

std::map<std::string, std::shared_ptr<Sprite>>& Sprites() {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}

std::map<std::string, std::shared_ptr<AudioClip>>& Clips() {
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

// Logs a line the first time a key is seen; past the bound it just logs.
void LogOnce(std::set<std::string>& seen, const std::string& key, const std::string& line) {
  if (seen.count(key)) return;
  if (seen.size() < kMaxRemembered) seen.insert(key);
  Log::Write(line);
}

// Control bytes (NUL above all) would garble the log line.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c < 0x20 || c == 0x7f) {
      static const char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::set<std::string>& Refused() {
  static std::set<std::string> paths;  // one set for every loader, so each path is logged once
  return paths;
}

bool IsFile(const std::string& full) {
  struct stat st;
  return ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

template <size_t N>
std::string FindWith(const std::string& path, const char* const (&exts)[N]) {
  if (!Resources::IsSafePath(path)) {
    LogOnce(Refused(), path, "Refused resource path: " + Printable(path));
    return "";
  }
  std::string base = RootDir() + "/" + path;
  for (const char* ext : exts) {
    std::string full = base + ext;
    if (IsFile(full)) return full;
  }
  return "";
}

}  // namespace

void Resources::SetRoot(const std::string& dir) {
  RootDir() = dir;
  while (RootDir().size() > 1 && RootDir().back() == '/') RootDir().pop_back();
  ClearCache();
}

const std::string& Resources::Root() { return RootDir(); }

bool Resources::IsSafePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string Resources::Find(const std::string& path) { return FindWith(path, kAnyExt); }

std::optional<std::string> Resources::Text(const std::string& path) {
  std::string full = FindWith(path, kTextExt);
  if (full.empty()) return std::nullopt;
  auto text = DataFolder::ReadFile(full, kMaxTextBytes);
  if (!text) {
    static std::set<std::string> failed;
    LogOnce(failed, full, "Could not read resource " + path + " (" + DataFolder::LastError() + ")");
  }
  return text;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
  auto& cache = Sprites();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string full = FindWith(path, kImageExt);
  if (full.empty()) return nullptr;

  static std::set<std::string> failed;
  if (failed.count(full)) return nullptr;  // known broken: do not decode it every frame
  SDL_Surface* loaded = IMG_Load(full.c_str());
  if (!loaded) {
    LogOnce(failed, full, "Could not decode sprite " + path + ": " + IMG_GetError());
    return nullptr;
  }
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, Sprite::kPixelFormat, 0);
  SDL_FreeSurface(loaded);
  if (!pixels) {
    LogOnce(failed, full, "Could not convert sprite " + path + ": " + SDL_GetError());
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>(path, pixels);
  cache[path] = sprite;
  return sprite;
}

std::shared_ptr<AudioClip> Resources::LoadClip(const std::string& path) {
  auto& cache = Clips();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string full = FindWith(path, kClipExt);
  if (full.empty()) return nullptr;
  auto clip = Audio::Decode(path, full);
  if (clip) cache[path] = clip;
  return clip;
}

void Resources::ReleaseUnused() {
  std::erase_if(Sprites(), [](const auto& e) { return e.second.use_count() == 1; });
  std::erase_if(Clips(), [](const auto& e) { return e.second.use_count() == 1; });
}

void Resources::ClearCache() {
  Sprites().clear();
  Clips().clear();
}

namespace {
// Never destroyed: sprites held by other statics die after it at exit.
std::set<Sprite*>& LiveSprites() {
  static auto* live = new std::set<Sprite*>;
  return *live;
}
}  // namespace

Sprite::Sprite(std::string path, SDL_Surface* surface) : path_(std::move(path)), surface_(surface) {
  LiveSprites().insert(this);
}

Sprite::~Sprite() {
  LiveSprites().erase(this);
  if (texture) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
  if (surface_) SDL_FreeSurface(surface_);
}

void Sprite::ReleaseTextures(void* owner) {
  for (Sprite* s : LiveSprites()) {
    if (!s->texture || s->textureOwner != owner) continue;
    SDL_DestroyTexture(static_cast<SDL_Texture*>(s->texture));
    s->texture = nullptr;
    s->textureOwner = nullptr;
  }
}

int Sprite::Width() const { return surface_ ? surface_->w : 0; }
int Sprite::Height() const { return surface_ ? surface_->h : 0; }
