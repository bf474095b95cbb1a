// Audio players: the recorder used by headless runs (what was played, for
// how long a clip counts as playing, Stop, the bounded list), clip lengths
// read from file headers, and the SDL_mixer backend on the dummy driver.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Store/DataFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Frames(int n) {
  for (int i = 0; i < n; ++i) Time::Advance(kFrame, Time::realtime + kFrame);
}

std::shared_ptr<AudioClip> FakeClip(const std::string& path, float seconds) {
  return std::make_shared<AudioClip>(path, nullptr, seconds);
}

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::Init(true);
    Audio::TakePlayed();
    Time::Reset();
  }
};

TEST_F(RecorderTest, RecordsPlayerAndClipOfEveryPlay) {
  ASSERT_TRUE(Audio::Recording());
  AudioPlayer se("SE"), voice("Voice");
  auto coin = FakeClip("Sound/SE/SE_coin", 0.3f);
  voice.clip = FakeClip("Sound/Voice/apple", 1.0f);

  se.PlayOneShot(coin);
  voice.Play();
  se.PlayOneShot(coin, 0.5f);
  se.PlayOneShot(nullptr);  // a missing clip is skipped
  AudioPlayer empty("Music");
  empty.Play();  // no clip: nothing
  EXPECT_FALSE(empty.IsPlaying());

  auto played = Audio::TakePlayed();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].player, "SE");
  EXPECT_EQ(played[0].clip, "Sound/SE/SE_coin");
  EXPECT_EQ(played[1].player, "Voice");
  EXPECT_EQ(played[1].clip, "Sound/Voice/apple");
  EXPECT_EQ(played[2].clip, "Sound/SE/SE_coin");
  EXPECT_TRUE(Audio::TakePlayed().empty()) << "TakePlayed drains the list";
}

TEST_F(RecorderTest, IsPlayingLastsTheClipLengthInGameTime) {
  AudioPlayer voice("Voice");
  voice.clip = FakeClip("Sound/Voice/apple", 1.0f);
  Frames(10);
  voice.Play();
  EXPECT_TRUE(voice.IsPlaying());
  Frames(30);
  EXPECT_TRUE(voice.IsPlaying());
  Frames(29);
  EXPECT_TRUE(voice.IsPlaying()) << "59 frames are less than a second";
  Frames(2);
  EXPECT_FALSE(voice.IsPlaying());

  // A one-shot is not the player's clip.
  voice.PlayOneShot(FakeClip("Sound/SE/SE_coin", 5.0f));
  EXPECT_FALSE(voice.IsPlaying());

  // Rewind restarts the window; it does nothing to a stopped player.
  voice.Play();
  Frames(45);
  voice.Rewind();
  Frames(45);
  EXPECT_TRUE(voice.IsPlaying());
  voice.Stop();
  voice.Rewind();
  EXPECT_FALSE(voice.IsPlaying());

  // Play again restarts from the beginning.
  voice.Play();
  Frames(50);
  voice.Play();
  Frames(50);
  EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(RecorderTest, LoopingPlaysUntilStopped) {
  AudioPlayer music("Music");
  music.clip = FakeClip("Sound/BG/BG_map", 2.0f);
  music.loop = true;
  music.Play();
  Frames(60 * 10);
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  Frames(1);
  EXPECT_FALSE(music.IsPlaying());
}

TEST_F(RecorderTest, VolumeIsClampedAndKept) {
  AudioPlayer p("SE");
  for (auto [set, want] : {std::pair{0.8f, 0.8f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}}) {
    p.SetVolume(set);
    EXPECT_FLOAT_EQ(p.Volume(), want) << set;
  }
}

TEST_F(RecorderTest, RecordedListIsBounded) {
  const size_t total = Audio::kMaxRecorded + 100;
  for (size_t i = 0; i < total; ++i) Audio::Record("SE", "clip" + std::to_string(i));
  auto played = Audio::TakePlayed();
  ASSERT_EQ(played.size(), Audio::kMaxRecorded);
  EXPECT_EQ(played.front().clip, "clip100") << "the oldest entries go first";
  EXPECT_EQ(played.back().clip, "clip" + std::to_string(total - 1));
}

// A PCM WAV of the given shape, with an extra chunk before "data".
std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames) {
  auto le = [](std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  uint32_t dataBytes = frames * channels * (bits / 8);
  std::string s = "RIFF";
  le(s, 36 + 10 + dataBytes, 4);
  s += "WAVEfmt ";
  le(s, 16, 4);
  le(s, 1, 2);
  le(s, channels, 2);
  le(s, rate, 4);
  le(s, rate * channels * (bits / 8), 4);
  le(s, channels * (bits / 8), 2);
  le(s, bits, 2);
  s += "LIST";
  le(s, 1, 4);  // odd size: padded to 2
  s += "xx";
  s += "data";
  le(s, dataBytes, 4);
  s.append(dataBytes, '\0');
  return s;
}

std::vector<fs::path> BundledOggs(size_t max) {
  std::vector<fs::path> out;
  fs::path dir = fs::path(PIMO_SOURCE_DIR) / "Resources/Sound";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (it->path().extension() == ".ogg") out.push_back(it->path());
  std::sort(out.begin(), out.end());
  if (out.size() > max) {
    // Spread the picks over the folders (effects, music, voices, letters).
    std::vector<fs::path> picked;
    for (size_t i = 0; i < max; ++i) picked.push_back(out[i * out.size() / max]);
    out = picked;
  }
  return out;
}

TEST(ClipLength, FromHeaders) {
  EXPECT_NEAR(Audio::LengthOfEncoded(Wav(44100, 2, 16, 44100)), 1.0, 1e-9);
  EXPECT_NEAR(Audio::LengthOfEncoded(Wav(22050, 1, 8, 11025)), 0.5, 1e-9);
  std::string truncated = Wav(8000, 1, 16, 8000);
  truncated.resize(truncated.size() - 8000);  // half the samples
  EXPECT_NEAR(Audio::LengthOfEncoded(truncated), 0.5, 1e-9);

  for (const std::string& bad : {std::string(), std::string("OggS"), std::string("RIFF\0\0\0\0WAVE", 12),
                                std::string("not a sound at all"), Wav(44100, 2, 16, 10).substr(0, 30)})
    EXPECT_LT(Audio::LengthOfEncoded(bad), 0) << "bytes: " << bad.size();

  auto oggs = BundledOggs(1);
  if (oggs.empty()) GTEST_SKIP() << "no bundled Ogg clips to read";
  auto bytes = DataFolder::ReadFile(oggs[0].string(), 64u << 20);
  ASSERT_TRUE(bytes);
  EXPECT_GT(Audio::LengthOfEncoded(*bytes), 0);
  EXPECT_LT(Audio::LengthOfEncoded(bytes->substr(0, 20)), 0);
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    if (!Audio::Init(false)) GTEST_SKIP() << "no audio device, not even the dummy one";
    ASSERT_FALSE(Audio::Recording());
  }
  void TearDown() override {
    Audio::Shutdown();
    Log::SetEcho(true);
  }
};

// The header-derived length must match what SDL_mixer decodes, or the
// recorder would keep voices "playing" for the wrong time.
TEST_F(MixerTest, HeaderLengthMatchesDecodedLength) {
  auto oggs = BundledOggs(8);
  if (oggs.empty()) GTEST_SKIP() << "no bundled Ogg clips";
  for (const auto& f : oggs) {
    auto decoded = Audio::Decode("x", f.string());
    ASSERT_TRUE(decoded) << f;
    ASSERT_NE(decoded->Chunk(), nullptr);
    auto bytes = DataFolder::ReadFile(f.string(), 64u << 20);
    ASSERT_TRUE(bytes);
    // The mixer resamples to 44.1 kHz, so allow a few output samples.
    EXPECT_NEAR(Audio::LengthOfEncoded(*bytes), decoded->Length(), 0.002) << f;
  }
}

TEST_F(MixerTest, PlayersOwnTheirChannelsAndStopTheirOneShots) {
  std::string dir = fs::temp_directory_path() / "pimo-audio-test";
  fs::create_directories(dir);
  std::ofstream(dir + "/long.wav", std::ios::binary) << Wav(44100, 2, 16, 44100 * 5);
  auto clip = Audio::Decode("Sound/long", dir + "/long.wav");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 5.0f, 0.01f);

  int before = Mix_Playing(-1);
  AudioPlayer music("Music"), se("SE");
  music.clip = clip;
  music.loop = true;
  music.Play();
  se.clip = clip;
  se.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(se.IsPlaying());
  se.PlayOneShot(clip);
  se.PlayOneShot(clip, 0.5f);
  EXPECT_EQ(Mix_Playing(-1), before + 4);
  EXPECT_TRUE(Audio::TakePlayed().empty()) << "nothing is recorded with a real device";

  se.Stop();
  EXPECT_FALSE(se.IsPlaying());
  EXPECT_TRUE(music.IsPlaying()) << "stopping one player leaves the other alone";
  EXPECT_EQ(Mix_Playing(-1), before + 1) << "Stop also ends the player's one-shots";

  music.SetVolume(0.0f);
  music.Rewind();
  EXPECT_TRUE(music.IsPlaying()) << "a rewound clip keeps playing, silent or not";
  {
    AudioPlayer temp("Temp");
    temp.clip = clip;
    temp.Play();
    EXPECT_EQ(Mix_Playing(-1), before + 2);
  }
  EXPECT_EQ(Mix_Playing(-1), before + 1) << "a destroyed player stops its sound";
  music.Stop();
  fs::remove_all(dir);
}

TEST_F(MixerTest, BrokenClipFileLogsOnceAndGivesNothing) {
  std::string dir = fs::temp_directory_path() / "pimo-audio-broken";
  fs::create_directories(dir);
  std::ofstream(dir + "/bad.ogg", std::ios::binary) << "OggS but not really";
  Log::Take();
  EXPECT_EQ(Audio::Decode("Sound/bad", dir + "/bad.ogg"), nullptr);
  EXPECT_EQ(Audio::Decode("Sound/bad", dir + "/bad.ogg"), nullptr);
  EXPECT_EQ(Log::Take().size(), 1u);
  fs::remove_all(dir);
}

}  // namespace
