// Device services: which locales count as simplified Chinese, the system
// locale, and the overrides the command line and tests rely on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <ctime>

#include "Engine/Device/Device.h"

namespace {

TEST(Device, SimplifiedChineseLocales) {
  struct Case {
    const char* locale;
    bool simplified;
  };
  // A script tag outweighs the region: zh-Hans-HK counts as simplified, zh-Hant-CN does not.
  // Without a script, CN and SG mean simplified, and a bare "zh" does not. Case, the separator and
  // an encoding suffix make no difference, but the language must be exactly zh, which rules out
  // en_CN and zhx_CN.
  const Case cases[] = {
      {"zh_CN", true},        {"zh_Hans_CN", true},   {"zh-Hans", true},   {"zh_SG", true},
      {"zh-Hans-HK", true},   {"ZH_cn", true},        {"zh_CN.UTF-8", true}, {"zh_Hans", true},
      {"zh_TW", false},       {"zh_HK", false},       {"zh_Hant", false},  {"zh-Hant-CN", false},
      {"zh_MO", false},       {"zh", false},          {"en_US", false},    {"ja_JP", false},
      {"en_CN", false},       {"en_SG", false},       {"", false},         {"zhx_CN", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Device::IsSimplifiedChineseLocale(c.locale), c.simplified) << c.locale;
    Device::SetLanguage(c.locale);
    // Setting an empty language removes the override, so Language would then report the system's
    // locale and not the case's.
    if (*c.locale) {
      EXPECT_EQ(Device::Language(), c.locale);
      EXPECT_EQ(Device::IsSimplifiedChinese(), c.simplified) << c.locale;
    }
  }
  // The override belongs to the whole process; clearing it keeps the last case from leaking into
  // later tests.
  Device::SetLanguage("");
}

// Runs with only the given locale variables set.
class SystemLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only variables that are set get saved, as getenv returns null for the others. Saving must
    // come before the loop that unsets them.
    for (const char* v : kVars)
      if (const char* s = std::getenv(v)) saved.emplace_back(v, s);
    for (const char* v : kVars) unsetenv(v);
    Device::SetLanguage("");
  }
  void TearDown() override {
    // Unsetting everything first also removes variables that a test set but that did not exist
    // before; the saved ones are then put back.
    for (const char* v : kVars) unsetenv(v);
    for (auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
  }
  static constexpr const char* kVars[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(SystemLocale, ComesFromTheEnvironmentAsLanguageUnderscoreRegion) {
  struct Case {
    const char* lang;
    const char* want;
  };
  // The encoding after the dot is dropped, and the plain C locale, which names no language,
  // becomes en_US.
  const Case cases[] = {
      {"zh_TW.UTF-8", "zh_TW"},
      {"zh_CN.UTF-8", "zh_CN"},
      {"ja_JP.eucJP", "ja_JP"},
      {"en_GB", "en_GB"},
      {"C", "en_US"},
      {"C.UTF-8", "en_US"},
  };
  for (const auto& c : cases) {
    setenv("LANG", c.lang, 1);
    // The new value is seen without any reset in between, so the system locale must be read at
    // each call and not remembered.
    EXPECT_EQ(Device::Language(), c.want) << c.lang;
  }
  unsetenv("LANG");
  EXPECT_EQ(Device::Language(), "en_US") << "nothing set";

  setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_TRUE(Device::IsSimplifiedChinese());
  Device::SetLanguage("zh_TW");
  EXPECT_FALSE(Device::IsSimplifiedChinese()) << "an override beats the system";
  // Clearing the override brings the system's zh_CN back, because the environment was not touched
  // by it.
  Device::SetLanguage("");
  EXPECT_TRUE(Device::IsSimplifiedChinese());
}

TEST(Device, OverridesAndDefaults) {
  EXPECT_EQ(Device::Platform(), "Desktop");
  Device::SetPlatform("iPhone");
  EXPECT_EQ(Device::Platform(), "iPhone");
  // An empty name removes the override, as it does for the language.
  Device::SetPlatform("");
  EXPECT_EQ(Device::Platform(), "Desktop");

  Device::SetScreenSize(960, 720);
  EXPECT_EQ(Device::ScreenWidth(), 960);
  EXPECT_EQ(Device::ScreenHeight(), 720);
  Device::SetScreenSize(0, -5);  // a minimised window reports nothing useful
  EXPECT_EQ(Device::ScreenWidth(), 960);
  EXPECT_EQ(Device::ScreenHeight(), 720);

  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalDate today = Device::Today();
  // The C library counts years from 1900 and months from 0, whereas LocalDate holds the calendar
  // numbers.
  EXPECT_EQ(today.year, tm.tm_year + 1900);
  EXPECT_EQ(today.month, tm.tm_mon + 1);
  EXPECT_EQ(today.day, tm.tm_mday);
  // A leap day must come back exactly as set, not moved to March 1.
  Device::SetToday({2024, 2, 29});
  EXPECT_EQ(Device::Today().year, 2024);
  EXPECT_EQ(Device::Today().month, 2);
  EXPECT_EQ(Device::Today().day, 29);
  Device::ClearToday();
  EXPECT_EQ(Device::Today().day, tm.tm_mday);

  const std::string v = Device::Version();
  int major = -1, minor = -1, patch = -1, used = 0;
  // %n stores how many characters were read and is not counted in the result, so 3 means three
  // numbers. "1.2.3" reads 5 of 5 characters; with "1.2.3b" it would be 5 of 6 and the next check
  // would fail.
  EXPECT_EQ(std::sscanf(v.c_str(), "%d.%d.%d%n", &major, &minor, &patch, &used), 3) << v;
  EXPECT_EQ(used, static_cast<int>(v.size())) << v;

  EXPECT_EQ(Device::TargetFrameRate(), 60);
  Device::SetTargetFrameRate(30);
  EXPECT_EQ(Device::TargetFrameRate(), 30);
  Device::SetTargetFrameRate(-1);
  EXPECT_EQ(Device::TargetFrameRate(), 60) << "no rate means the default";
}

TEST(Device, HeadlessUrlsAreRecordedAndQuitIsAFlag) {
  // Must come before the first OpenURL, so that the addresses are only recorded.
  Device::SetHeadless(true);
  Device::OpenURL("https://example.org/pimo");
  EXPECT_EQ(Device::LastOpenedURL(), "https://example.org/pimo");
  Device::OpenURL("file:///etc/passwd");
  EXPECT_EQ(Device::LastOpenedURL(), "file:///etc/passwd") << "recorded even when it would not be opened";

  EXPECT_FALSE(Device::QuitRequested());
  // Quit raises a flag and returns, so the process runs on. The flag stays up until ResetQuit,
  // which keeps it from reaching other tests.
  Device::Quit();
  EXPECT_TRUE(Device::QuitRequested());
  Device::ResetQuit();
  EXPECT_FALSE(Device::QuitRequested());
}

}  // namespace
