// Audio players: the recorder used by headless runs (what was played, for
// how long a clip counts as playing, Stop, the bounded list), clip lengths
// read from file headers, and our mixer: driven frame by frame through
// AudioMixer::Mix to check the samples it puts out, and once on SDL's dummy
// device to check the audio thread drives it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "Engine/Audio/Audio.h"
#include "Engine/Audio/Mixer.h"
#include "Engine/Core/Jobs.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Store/DataFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Frames(int n) {
  for (int i = 0; i < n; ++i) Time::Advance(kFrame, Time::realtime() + kFrame);
}

std::shared_ptr<AudioClip> FakeClip(const std::string& path, float seconds) {
  return std::make_shared<AudioClip>(path, nullptr, seconds);
}

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::Init(true);
    Audio::TakePlayed();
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

void PutLe(std::string& s, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A WAV of the given shape holding these bytes of data, with an extra chunk
// before "data".
std::string WavOf(uint32_t rate, uint16_t channels, uint16_t bits, const std::string& data, uint16_t format = 1,
                  uint32_t byteRate = 0) {
  if (byteRate == 0) byteRate = rate * channels * (bits / 8);
  std::string s = "RIFF";
  PutLe(s, static_cast<uint32_t>(36 + 10 + data.size()), 4);
  s += "WAVEfmt ";
  PutLe(s, 16, 4);
  PutLe(s, format, 2);
  PutLe(s, channels, 2);
  PutLe(s, rate, 4);
  PutLe(s, byteRate, 4);
  PutLe(s, channels * (bits / 8), 2);
  PutLe(s, bits, 2);
  s += "LIST";
  PutLe(s, 1, 4);  // odd size: padded to 2
  s += "xx";
  s += "data";
  PutLe(s, static_cast<uint32_t>(data.size()), 4);
  s += data;
  return s;
}

// A silent PCM WAV of the given shape.
std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames) {
  return WavOf(rate, channels, bits, std::string(size_t{frames} * channels * (bits / 8), '\0'));
}

// A 16-bit WAV of these interleaved samples.
std::string Wav16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples) {
  std::string data;
  for (int16_t v : samples) PutLe(data, static_cast<uint16_t>(v), 2);
  return WavOf(rate, channels, 16, data);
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

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "pimo-audio-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string file = (path_ / name).string();
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  fs::path Path() const { return path_; }

 private:
  fs::path path_;
};

// Keeps every worker of the pool busy until released, so a background decode
// submitted meanwhile waits in the queue.
class BusyWorkers {
 public:
  BusyWorkers() {
    for (int i = 0; i < Jobs::Threads(); ++i)
      done_.push_back(Jobs::Submit([this] {
        ++started_;
        while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }));
    while (started_ < Jobs::Threads()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BusyWorkers() { Release(); }
  void Release() {
    release_ = true;
    for (auto& f : done_) f.wait();
  }

 private:
  std::atomic<bool> release_{false};
  std::atomic<int> started_{0};
  std::vector<std::shared_future<void>> done_;
};

bool WaitFor(const std::function<bool()>& done, double seconds = 20) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Stereo frames whose every sample is different: left i+1, right -(i+1), times `step`.
std::vector<int16_t> Ramp(int frames, int step = 1) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames; ++i) {
    s.push_back(static_cast<int16_t>((i + 1) * step));
    s.push_back(static_cast<int16_t>(-(i + 1) * step));
  }
  return s;
}

std::vector<int16_t> Level(int frames, int16_t value) { return std::vector<int16_t>(size_t(frames) * 2, value); }

float Out(int16_t sample, float volume = 1.0f) { return static_cast<float>(sample) * (volume / 32768.0f); }

// The mixer at 44.1 kHz stereo with no device: sound advances only when the
// test mixes, so every output sample can be checked.
class MixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Take();
    ASSERT_TRUE(AudioMixer::OpenWithoutDevice(44100, 2));
    Audio::TakePlayed();
    ASSERT_FALSE(Audio::Recording());
  }
  void TearDown() override {
    Audio::Shutdown();
    Log::SetEcho(true);
  }
  std::shared_ptr<AudioClip> Clip(const std::string& name, const std::vector<int16_t>& stereo) {
    return Audio::Decode("Sound/" + name, dir_.Write(name + ".wav", Wav16(44100, 2, stereo)));
  }
  static std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    AudioMixer::Mix(out.data(), frames);
    return out;
  }
  static bool Silent(const std::vector<float>& out) {
    return std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; });
  }

  TempDir dir_;
};

TEST_F(MixTest, PlaysItsSamplesAtTheVolumeGiven) {
  const auto samples = Ramp(200, 100);
  auto clip = Clip("ramp", samples);
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->Decoded());
  EXPECT_NEAR(clip->Length(), 200 / 44100.0f, 1e-6);
  EXPECT_TRUE(Audio::TakePlayed().empty());

  for (float volume : {1.0f, 0.5f, 0.25f, 0.0f}) {
    AudioPlayer p("Voice");
    p.clip = clip;
    p.SetVolume(volume);
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    auto out = Mix(300);
    for (size_t i = 0; i < 400; ++i) ASSERT_NEAR(out[i], Out(samples[i], volume), 1e-7) << volume << " at " << i;
    for (size_t i = 400; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "after the end, at " << i;
    EXPECT_FALSE(p.IsPlaying()) << volume;
  }

  // Turning the volume down reaches a clip that is already sounding.
  AudioPlayer p("Voice");
  p.clip = clip;
  p.Play();
  Mix(50);
  p.SetVolume(0.5f);
  EXPECT_NEAR(Mix(1)[0], Out(samples[100], 0.5f), 1e-7);

  // A clip decoded for the recorder has no samples: nothing sounds.
  AudioPlayer silent("Voice");
  silent.clip = FakeClip("Sound/Voice/apple", 1.0f);
  silent.Play();
  EXPECT_FALSE(silent.IsPlaying());
  EXPECT_TRUE(Audio::TakePlayed().empty());
}

TEST_F(MixTest, LoudSoundsAddUpAndClampAtFullScale) {
  auto loud = Clip("loud", Level(100, 30000));
  auto quiet = Clip("quiet", Level(100, 1000));
  ASSERT_TRUE(loud && quiet);
  AudioPlayer a("A"), b("B");
  a.clip = quiet;
  a.Play();
  b.PlayOneShot(quiet);
  EXPECT_NEAR(Mix(1)[0], Out(2000), 1e-7) << "two sounds add";
  b.PlayOneShot(loud);
  b.PlayOneShot(loud);
  EXPECT_EQ(Mix(1)[0], 1.0f) << "and clamp instead of wrapping";

  auto low = Clip("low", Level(100, -30000));
  b.Stop();
  b.PlayOneShot(low);
  b.PlayOneShot(low);
  EXPECT_EQ(Mix(1)[1], -1.0f);
}

TEST_F(MixTest, LoopsSeamlessly) {
  const auto samples = Ramp(100);
  AudioPlayer music("Music");
  music.clip = Clip("loop", samples);
  ASSERT_TRUE(music.clip);
  music.loop = true;
  music.Play();
  // Odd block sizes so the wrap falls inside a block and across blocks.
  size_t frame = 0;
  for (int block : {37, 1, 63, 99, 100, 250, 13}) {
    auto out = Mix(block);
    for (int i = 0; i < block; ++i, ++frame)
      for (int c = 0; c < 2; ++c) ASSERT_EQ(out[i * 2 + c], Out(samples[(frame % 100) * 2 + c])) << "frame " << frame;
  }
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(Silent(Mix(200)));
}

TEST_F(MixTest, PlayAndRewindStartFromTheFirstFrame) {
  const auto samples = Ramp(1000);
  AudioPlayer voice("Voice");
  voice.clip = Clip("ramp", samples);
  ASSERT_TRUE(voice.clip);
  voice.Play();
  Mix(300);
  voice.Play();
  EXPECT_EQ(Mix(1)[0], Out(samples[0])) << "Play restarts";
  Mix(400);
  voice.Rewind();
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_EQ(Mix(1)[0], Out(samples[0])) << "Rewind goes back to the start";
  EXPECT_EQ(Mix(1)[0], Out(samples[2]));

  voice.Stop();
  voice.Rewind();
  EXPECT_FALSE(voice.IsPlaying()) << "Rewind does not restart a stopped player";
  EXPECT_TRUE(Silent(Mix(10)));
}

TEST_F(MixTest, OneShotsShareAPoolAndStealTheOldest) {
  // Clip i is a steady level of (i + 1) * 8, so the mix tells which are sounding.
  constexpr int kShots = AudioMixer::kOneShotChannels + 1;
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (int i = 0; i < kShots; ++i) {
    clips.push_back(Clip("level" + std::to_string(i), Level(1000, static_cast<int16_t>((i + 1) * 8))));
    ASSERT_TRUE(clips.back());
  }
  AudioPlayer se("SE");
  for (int i = 0; i < kShots - 1; ++i) se.PlayOneShot(clips[i]);
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), AudioMixer::kOneShotChannels);
  EXPECT_FALSE(se.IsPlaying()) << "one-shots are not the player's clip";
  Mix(10);
  se.PlayOneShot(clips[kShots - 1]);
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), AudioMixer::kOneShotChannels);
  int sum = 0;
  for (int i = 1; i < kShots; ++i) sum += (i + 1) * 8;
  EXPECT_NEAR(Mix(1)[0], Out(static_cast<int16_t>(sum)), 1e-6) << "the first one-shot made way for the last";

  // A channel freed by a finished one-shot is taken before any is stolen.
  se.Stop();
  auto blip = Clip("blip", Level(5, 800));
  se.PlayOneShot(clips[0]);
  se.PlayOneShot(blip);
  Mix(10);
  for (int i = 1; i < AudioMixer::kOneShotChannels; ++i) se.PlayOneShot(clips[1]);
  EXPECT_NEAR(Mix(1)[0], Out(8 + 16 * (AudioMixer::kOneShotChannels - 1)), 1e-6) << "the oldest one-shot kept sounding";

  // At the player's volume times their scale, following the player's volume.
  se.Stop();
  AudioPlayer quiet("SE2");
  quiet.SetVolume(0.5f);
  auto level = Clip("level", Level(1000, 16000));
  quiet.PlayOneShot(level, 0.5f);
  EXPECT_NEAR(Mix(1)[0], Out(16000, 0.25f), 1e-7);
  quiet.SetVolume(1.0f);
  EXPECT_NEAR(Mix(1)[0], Out(16000, 0.5f), 1e-7);
  quiet.PlayOneShot(level, 4.0f);
  EXPECT_NEAR(Mix(1)[0], Out(16000, 0.5f) + Out(16000, 1.0f), 1e-6) << "a channel's volume stops at 1";
}

TEST_F(MixTest, StopSilencesThePlayerAndItsOneShotsOnly) {
  auto a = Clip("a", Level(10000, 100));
  auto b = Clip("b", Level(10000, 1000));
  ASSERT_TRUE(a && b);
  AudioPlayer se("SE"), music("Music");
  se.clip = a;
  se.Play();
  se.PlayOneShot(a);
  se.PlayOneShot(a, 0.5f);
  music.clip = b;
  music.Play();
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 4);
  EXPECT_NEAR(Mix(1)[0], Out(2.5 * 100 + 1000), 1e-6);

  se.Stop();
  EXPECT_FALSE(se.IsPlaying());
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 1);
  EXPECT_NEAR(Mix(1)[0], Out(1000), 1e-7);

  // Stop leaves alone a pool channel its one-shot lost to another player.
  AudioPlayer other("Other");
  se.PlayOneShot(a);
  for (int i = 0; i < AudioMixer::kOneShotChannels; ++i) other.PlayOneShot(a);
  se.Stop();
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 1 + AudioMixer::kOneShotChannels);
  other.Stop();

  {
    AudioPlayer temp("Temp");
    temp.clip = a;
    temp.Play();
    EXPECT_EQ(AudioMixer::ChannelsPlaying(), 2);
  }
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 1) << "a destroyed player stops its sound";
}

TEST_F(MixTest, DestroyedPlayersGiveTheirChannelBack) {
  auto clip = Clip("a", Level(100, 100));
  ASSERT_TRUE(clip);
  // Many more players than channels, one after the other: each gets one.
  for (int i = 0; i < 3 * AudioMixer::kPlayerChannels; ++i) {
    AudioPlayer p("P");
    p.clip = clip;
    p.Play();
    ASSERT_TRUE(p.IsPlaying()) << "player " << i;
  }
  // All at once: the one too many stays silent and says so once.
  std::vector<std::unique_ptr<AudioPlayer>> all;
  for (int i = 0; i <= AudioMixer::kPlayerChannels + 1; ++i) {
    all.push_back(std::make_unique<AudioPlayer>("P" + std::to_string(i)));
    all.back()->clip = clip;
    all.back()->Play();
  }
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), AudioMixer::kPlayerChannels);
  EXPECT_FALSE(all.back()->IsPlaying());
  EXPECT_EQ(Log::Take().size(), 1u);
  all.front().reset();
  all.back()->Play();
  EXPECT_TRUE(all.back()->IsPlaying()) << "a freed channel is taken again";
}

TEST_F(MixTest, ClipDroppedWhileSoundingPlaysOn) {
  const auto samples = Ramp(500);
  AudioPlayer voice("Voice"), se("SE");
  voice.clip = Clip("ramp", samples);
  ASSERT_TRUE(voice.clip);
  std::weak_ptr<AudioClip> gone = voice.clip;
  voice.Play();
  se.PlayOneShot(voice.clip, 0.5f);
  Mix(100);
  voice.clip.reset();
  EXPECT_TRUE(gone.expired());
  auto out = Mix(500);
  for (size_t i = 0; i < 800; ++i) ASSERT_NEAR(out[i], Out(samples[i + 200]) * 1.5f, 1e-6) << i;
  for (size_t i = 800; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
  EXPECT_FALSE(voice.IsPlaying());
  voice.Play();  // no clip any more: nothing
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 0);
}

// Twelve seconds of stereo whose frames all differ, past the length that
// sends a clip to the workers.
std::vector<int16_t> LongRamp() {
  std::vector<int16_t> s;
  for (int i = 0; i < 44100 * 12; ++i) {
    s.push_back(static_cast<int16_t>(i % 30000 + 1));
    s.push_back(static_cast<int16_t>(-(i % 20000) - 1));
  }
  return s;
}

TEST_F(MixTest, LongClipPlayedBeforeItIsDecodedStartsFromItsBeginning) {
  const auto samples = LongRamp();
  const std::string file = dir_.Write("music.wav", Wav16(44100, 2, samples));
  BusyWorkers busy;
  auto clip = Audio::Decode("Sound/BG/music", file);
  ASSERT_TRUE(clip);
  EXPECT_FALSE(clip->Decoded()) << "decoded on a worker, not by Decode";
  EXPECT_NEAR(clip->Length(), 12.0f, 1e-4) << "known from the headers at once";

  AudioPlayer music("Music");
  music.clip = clip;
  music.loop = true;
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(Silent(Mix(4096)));
  EXPECT_TRUE(music.IsPlaying());

  busy.Release();
  ASSERT_TRUE(WaitFor([&] { return clip->Decoded(); }));
  const size_t frames = samples.size() / 2;
  ASSERT_EQ(clip->Samples()->Frames(), frames);
  auto out = Mix(1000);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], Out(samples[i])) << i;
  Mix(static_cast<int>(frames) - 1000 - 1);
  out = Mix(3);
  EXPECT_EQ(out[0], Out(samples[2 * (frames - 1)]));
  EXPECT_EQ(out[2], Out(samples[0])) << "and loops";
  EXPECT_EQ(out[4], Out(samples[2]));
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(Log::Take().empty());
}

TEST_F(MixTest, ClosingTheMixerAbandonsBackgroundDecodes) {
  const std::string file = dir_.Write("music.wav", Wav16(44100, 2, LongRamp()));
  BusyWorkers busy;
  auto clip = Audio::Decode("Sound/BG/music", file);
  ASSERT_TRUE(clip);
  auto music = std::make_unique<AudioPlayer>("Music");
  music->clip = clip;
  music->Play();
  Audio::Shutdown();
  busy.Release();
  Jobs::Shutdown();  // waits for the decode if it had started
  EXPECT_FALSE(clip->Decoded());

  // The player outlives the mixer, and then a new one, harmlessly.
  music->SetVolume(0.5f);
  music->Stop();
  music->PlayOneShot(clip);
  ASSERT_TRUE(AudioMixer::OpenWithoutDevice(44100, 2));
  music->Play();
  EXPECT_FALSE(music->IsPlaying()) << "an abandoned clip stays silent";
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 0);
  music.reset();
  EXPECT_TRUE(Log::Take().empty());
}

TEST_F(MixTest, PlayerWaitingForADroppedDecodeStopsWaiting) {
  const std::string file = dir_.Write("music.wav", Wav16(44100, 2, LongRamp()));
  auto busy = std::make_unique<BusyWorkers>();
  auto clip = Audio::Decode("Sound/BG/music", file);
  ASSERT_TRUE(clip);
  AudioPlayer music("Music");
  music.clip = clip;
  music.loop = true;
  music.Play();
  // The pool drops the queued decode when it shuts down.
  std::thread stopper([] { Jobs::Shutdown(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  busy.reset();
  stopper.join();
  EXPECT_FALSE(clip->Decoded());
  Mix(10);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_TRUE(Log::Take().empty()) << "nothing was wrong with the file";
}

// The biggest bundled effect: its headers take a fraction of it.
std::string RealOgg() {
  fs::path best;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(PIMO_SOURCE_DIR) / "Resources/Sound/SE", ec))
    if (e.path().extension() == ".ogg" && (best.empty() || fs::file_size(e.path()) > fs::file_size(best)))
      best = e.path();
  if (best.empty()) return {};
  return DataFolder::ReadFile(best.string(), 64u << 20).value_or("");
}

TEST_F(MixTest, BadFilesGiveNoClipAndOneLogLine) {
  std::string noise;
  uint32_t x = 12345;
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((x = x * 1103515245 + 12345) >> 16));
  std::string noFmt = "RIFF";
  PutLe(noFmt, 4 + 8 + 100, 4);
  noFmt += "WAVEdata";
  PutLe(noFmt, 100, 4);
  noFmt.append(100, '\1');
  const std::string ogg = RealOgg();

  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""},
      {"noise", noise},
      {"Ogg name, noise inside", "OggS" + noise},
      {"Ogg headers cut short", ogg.substr(0, 300)},
      {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + noise},
      {"WAV without a format", noFmt},
      {"WAV of compressed audio", WavOf(44100, 2, 16, std::string(4000, '\x55'), 0x55)},
      {"WAV of no channels", WavOf(44100, 0, 16, std::string(4000, '\0'), 1, 88200)},
      {"WAV longer than five minutes", WavOf(8000, 1, 8, std::string(64000, '\x80'), 1, 100)},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto& [what, bytes] = cases[i];
    if (bytes.empty() && what != "empty") continue;  // no bundled Ogg to cut
    // A file name of its own: each file is logged once.
    const std::string file = dir_.Write("bad" + std::to_string(i) + ".ogg", bytes);
    EXPECT_EQ(Audio::Decode("Sound/bad", file), nullptr) << what;
    EXPECT_EQ(Audio::Decode("Sound/bad", file), nullptr) << what;
    auto lines = Log::Take();
    ASSERT_EQ(lines.size(), 1u) << what;
    EXPECT_NE(lines[0].find("Could not decode clip Sound/bad"), std::string::npos) << lines[0];
  }

  // Over the read bound (a sparse file: nothing is written).
  const std::string huge = dir_.Write("huge.wav", Wav(44100, 2, 16, 100));
  fs::resize_file(huge, (64u << 20) + 1);
  EXPECT_EQ(Audio::Decode("Sound/huge", huge), nullptr);
  EXPECT_EQ(Log::Take().size(), 1u);

  // A cut Ogg keeps what is there.
  if (ogg.empty()) GTEST_SKIP() << "no bundled Ogg clips";
  auto whole = Audio::Decode("Sound/whole", dir_.Write("whole.ogg", ogg));
  auto half = Audio::Decode("Sound/half", dir_.Write("half.ogg", ogg.substr(0, ogg.size() / 2)));
  ASSERT_TRUE(whole && half) << ::testing::PrintToString(Log::Take());
  EXPECT_GT(half->Length(), 0.0f);
  EXPECT_LT(half->Length(), whole->Length());
}

// The header-derived length must match what the mixer decodes, or the
// recorder would keep voices "playing" for the wrong time; at the device
// rates SDL may give us, long clips (music) included.
TEST(MixFormats, HeaderLengthMatchesDecodedLength) {
  auto oggs = BundledOggs(8);
  if (oggs.empty()) GTEST_SKIP() << "no bundled Ogg clips";
  Log::SetEcho(false);
  for (auto [rate, channels] : {std::pair{44100, 2}, {48000, 2}, {22050, 1}}) {
    ASSERT_TRUE(AudioMixer::OpenWithoutDevice(rate, channels));
    for (const auto& f : oggs) {
      auto clip = Audio::Decode("x", f.string());
      ASSERT_TRUE(clip) << f;
      ASSERT_TRUE(WaitFor([&] { return clip->Decoded(); })) << f;
      const auto& s = *clip->Samples();
      ASSERT_EQ(s.rate, rate);
      ASSERT_EQ(s.channels, channels);
      auto bytes = DataFolder::ReadFile(f.string(), 64u << 20);
      ASSERT_TRUE(bytes);
      const double header = Audio::LengthOfEncoded(*bytes);
      EXPECT_NEAR(header, clip->Length(), 0.002) << f << " at " << rate;
      EXPECT_NEAR(header, static_cast<double>(s.Frames()) / rate, 0.002) << f << " at " << rate;
      const auto [lo, hi] = std::minmax_element(s.data.begin(), s.data.end());
      EXPECT_GT(*hi - *lo, 1000) << f << " is not silent";
    }
  }
  Audio::Shutdown();
  Log::SetEcho(true);
}

// The real thing on SDL's dummy driver: the audio thread runs the mix.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::SetEcho(false);
    if (!Audio::Init(false)) GTEST_SKIP() << "no audio device, not even the dummy one";
    ASSERT_FALSE(Audio::Recording());
    Audio::TakePlayed();
  }
  void TearDown() override {
    Audio::Shutdown();
    Log::SetEcho(true);
  }
  TempDir dir_;
};

TEST_F(DeviceTest, PlayersOwnTheirChannelsAndStopTheirOneShots) {
  EXPECT_GT(AudioMixer::Rate(), 0);
  EXPECT_GT(AudioMixer::Channels(), 0);
  auto clip = Audio::Decode("Sound/long", dir_.Write("long.wav", Wav(44100, 2, 16, 44100 * 5)));
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 5.0f, 0.01f);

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
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 4);
  EXPECT_TRUE(Audio::TakePlayed().empty()) << "nothing is recorded with a real device";

  se.Stop();
  EXPECT_FALSE(se.IsPlaying());
  EXPECT_TRUE(music.IsPlaying()) << "stopping one player leaves the other alone";
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 1) << "Stop also ends the player's one-shots";

  // The device's thread plays a short clip to its end.
  auto blip = Audio::Decode("Sound/blip", dir_.Write("blip.wav", Wav(22050, 1, 8, 2205)));
  ASSERT_TRUE(blip);
  se.clip = blip;
  se.Play();
  EXPECT_TRUE(se.IsPlaying());
  EXPECT_TRUE(WaitFor([&] { return !se.IsPlaying(); }, 5));
  EXPECT_TRUE(music.IsPlaying());
  {
    AudioPlayer temp("Temp");
    temp.clip = clip;
    temp.Play();
    EXPECT_EQ(AudioMixer::ChannelsPlaying(), 2);
  }
  EXPECT_EQ(AudioMixer::ChannelsPlaying(), 1) << "a destroyed player stops its sound";

  // Closing with sound playing; the players live on into the recorder.
  Audio::Shutdown();
  EXPECT_TRUE(Audio::Recording());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
}

}  // namespace
