// A word without a recorded voice: spoken by an installed synthesiser (a
// stand-in program here), made once and kept; plain words only ever reach
// the program, and with no synthesiser the word stays silent.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "Engine/Audio/Audio.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/DataFolder.h"
#include "Script/Tool/Tool_Voice.h"

namespace fs = std::filesystem;

namespace {

void WriteWav(const fs::path& p, int samples) {
  std::ofstream f(p, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + samples * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(44100);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(samples * 2);
  for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) * 300));
}

struct Fallback : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("pimo-voice-" + std::to_string(::getpid()));
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  void SetUp() override {
    fs::remove_all(root);  // a process id can come round again
    fs::create_directories(root / "bin");
    fs::create_directories(root / "data");
    fs::create_directories(root / "res" / "Sound" / "Voice");
    WriteWav(root / "voice.wav", 11025);
    // The stand-in synthesiser: notes every call, writes the clip to the file after -w.
    std::ofstream s(root / "bin" / "fake-tts");
    s << "#!/bin/sh\necho \"$@\" >> " << (root / "calls").string() << "\n"
      << "while [ $# -gt 0 ]; do if [ \"$1\" = -w ]; then cp " << (root / "voice.wav").string()
      << " \"$2\"; fi; shift; done\n";
    s.close();
    chmod((root / "bin" / "fake-tts").c_str(), 0755);
    setenv("PATH", ((root / "bin").string() + ":" + oldPath).c_str(), 1);
    Tool_Voice::Engines()[0] = "fake-tts";
    Tool_Voice::Engines()[1] = "no-such-synthesiser";
    Resources::SetRoot((root / "res").string());
    DataFolder::SetRoot((root / "data").string());
    Audio::Init(true);
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    Tool_Voice::Engines()[0] = "espeak-ng";
    Tool_Voice::Engines()[1] = "text2wave";
    Resources::ClearCache();
    fs::remove_all(root);
  }
  int Calls() {
    std::ifstream f(root / "calls");
    int n = 0;
    std::string line;
    while (std::getline(f, line)) ++n;
    return n;
  }
};

TEST_F(Fallback, AWordWithoutAVoiceIsSpokenOnceAndKept) {
  auto clip = Tool_Voice::Load("blorp");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.5f, 0.02f);
  EXPECT_TRUE(fs::exists(root / "data" / "VoiceCache" / "blorp.wav"));
  EXPECT_NE(Tool_Voice::Load("blorp"), nullptr);
  EXPECT_EQ(Calls(), 1);
  EXPECT_NE(Tool_Voice::LoadSlow("blorp"), nullptr);  // no slow file: the normal voice
  EXPECT_EQ(Calls(), 1);
}

// A screen names its words ahead: the voice is made on a worker, once, and
// Load takes it from there (waiting for the worker if it is still at it).
TEST_F(Fallback, PreparedWordsAreMadeAheadOnce) {
  Tool_Voice::Prepare({"zorp", "zorp", "--help"});
  auto clip = Tool_Voice::Load("zorp");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.5f, 0.02f);
  EXPECT_EQ(Calls(), 1);
}

TEST_F(Fallback, OnlyPlainWordsReachTheSynthesiser) {
  for (const char* bad : {"--help", "-rm", "a;b", "x/../y", " lead", "two  spaces", "two--dashes", "end-", "",
                          "averyveryverylongwordindeed"})
    EXPECT_EQ(Tool_Voice::Load(bad), nullptr) << bad;
  EXPECT_EQ(Calls(), 0);
  for (const char* good : {"ice cream", "TV", "yo-yo", "police officer"})
    EXPECT_TRUE(Tool_Voice::Speakable(good)) << good;
}

TEST_F(Fallback, NoSynthesiserMeansSilence) {
  Tool_Voice::Engines()[0] = "no-such-synthesiser";
  EXPECT_EQ(Tool_Voice::Load("quiet"), nullptr);
  EXPECT_EQ(Calls(), 0);
}

TEST_F(Fallback, ARecordedVoiceWinsOverTheSynthesiser) {
  WriteWav(root / "res" / "Sound" / "Voice" / "cat.wav", 2205);
  auto clip = Tool_Voice::Load("cat");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.1f, 0.02f);
  EXPECT_EQ(Calls(), 0);
}

// Links planted in the cache are replaced, never written through: the
// voice is made and the files they point at stay as they were. (Each test
// speaks words of its own: a word made once is kept for the run.)
TEST_F(Fallback, PlantedLinksInTheCacheAreNeverFollowed) {
  const fs::path cache = root / "data" / "VoiceCache";
  fs::create_directories(cache);
  chmod(cache.c_str(), 0700);
  for (const char* name : {"victim-part", "victim-wav"}) std::ofstream(root / name) << "precious\n";
  fs::create_symlink(root / "victim-part", cache / "plonk.part.wav");
  fs::create_symlink(root / "victim-wav", cache / "plonk.wav");
  ASSERT_NE(Tool_Voice::Load("plonk"), nullptr);
  for (const char* name : {"victim-part", "victim-wav"}) {
    std::ifstream f(root / name);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious\n") << name;
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cache / "plonk.wav")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(cache / "plonk.part.wav")));
}

// A cache folder the game did not make for itself is not used at all.
TEST_F(Fallback, ACacheFolderThatIsNotOursIsRefused) {
  const fs::path cache = root / "data" / "VoiceCache";
  const fs::path elsewhere = root / "elsewhere";
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a link to another folder", [&] { fs::create_symlink(elsewhere, cache); }},
      {"owned by someone else",
       [&] {
         fs::create_directories(cache);
         chmod(cache.c_str(), 0755);
         if (::geteuid() == 0) (void)!::chown(cache.c_str(), 65534, 65534);
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    if (std::string(c.what) == "owned by someone else" && ::geteuid() != 0) continue;  // only root can give it away
    fs::remove_all(cache);
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    c.make();
    const std::string word = "word" + std::string(1, static_cast<char>('a' + n++));
    EXPECT_EQ(Tool_Voice::Load(word), nullptr) << c.what;
    EXPECT_EQ(Calls(), 0) << c.what;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << c.what;
    std::error_code ec;
    EXPECT_FALSE(fs::exists(cache / (word + ".wav"), ec)) << c.what;
  }
}

// A cache folder of ours that others could write to is closed, then used.
TEST_F(Fallback, AnOpenCacheFolderOfOursIsClosedFirst) {
  const fs::path cache = root / "data" / "VoiceCache";
  fs::create_directories(cache);
  chmod(cache.c_str(), 0777);
  EXPECT_NE(Tool_Voice::Load("wibble"), nullptr);
  struct stat st {};
  ASSERT_EQ(::stat(cache.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
