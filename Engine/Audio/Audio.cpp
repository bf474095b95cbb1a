#include "Engine/Audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <set>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Store/DataFolder.h"

namespace {

// Channels 0..playerChannels-1 belong to players (reserved, so one-shots
// never land on them); the rest form group 1, shared by one-shots.
constexpr int kFirstPlayerChannels = 16;
constexpr int kOneShotChannels = 48;
constexpr int kMaxPlayerChannels = 256;
constexpr int kOneShotGroup = 1;
constexpr size_t kMaxClipBytes = 64u << 20;

bool g_open = false;
int g_generation = 0;
// Never destroyed: players living in other statics may release their
// channel after this file's globals are gone.
std::vector<bool>& PlayerChannelUsed() {
  static auto* used = new std::vector<bool>;
  return *used;
}
std::deque<PlayedSound> g_played;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void LayOutChannels(int playerChannels) {
  Mix_AllocateChannels(playerChannels + kOneShotChannels);
  Mix_ReserveChannels(playerChannels);
  Mix_GroupChannels(playerChannels, playerChannels + kOneShotChannels - 1, kOneShotGroup);
  PlayerChannelUsed().resize(static_cast<size_t>(playerChannels), false);
}

int TakePlayerChannel() {
  auto it = std::find(PlayerChannelUsed().begin(), PlayerChannelUsed().end(), false);
  if (it == PlayerChannelUsed().end()) {
    int n = static_cast<int>(PlayerChannelUsed().size());
    if (n >= kMaxPlayerChannels) return -1;
    LayOutChannels(n + kFirstPlayerChannels);
    it = PlayerChannelUsed().begin() + n;
  }
  *it = true;
  return static_cast<int>(it - PlayerChannelUsed().begin());
}

void LogOnce(const std::string& key, const std::string& line) {
  static std::set<std::string> said;
  if (said.count(key)) return;
  if (said.size() < 1000) said.insert(key);
  Log::Write(line);
}

uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint64_t Le64(const std::string& b, size_t at) { return Le32(b, at) | static_cast<uint64_t>(Le32(b, at + 4)) << 32; }
uint16_t Le16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Ogg: the sample rate comes from the first packet (Vorbis or Opus head),
// the length in samples from the granule position of the stream's last page.
double OggLength(const std::string& b) {
  if (b.size() < 28 || b.compare(0, 4, "OggS") != 0) return -1;
  uint32_t serial = Le32(b, 14);
  size_t firstData = 27 + static_cast<unsigned char>(b[26]);
  if (b.size() < firstData + 19) return -1;
  double rate = 0;
  uint64_t preSkip = 0;
  if (b.compare(firstData, 7, "\x01vorbis") == 0) {
    rate = Le32(b, firstData + 12);
  } else if (b.compare(firstData, 8, "OpusHead") == 0) {
    rate = 48000;  // Opus granules always count 48 kHz samples
    preSkip = Le16(b, firstData + 10);
  } else {
    return -1;
  }
  if (rate <= 0) return -1;
  uint64_t lastGranule = 0;
  bool found = false;
  size_t pos = 0;
  while (pos + 27 <= b.size() && b.compare(pos, 4, "OggS") == 0) {
    size_t segs = static_cast<unsigned char>(b[pos + 26]);
    if (pos + 27 + segs > b.size()) break;
    size_t body = 0;
    for (size_t i = 0; i < segs; ++i) body += static_cast<unsigned char>(b[pos + 27 + i]);
    uint64_t granule = Le64(b, pos + 6);
    if (Le32(b, pos + 14) == serial && granule != ~uint64_t{0}) {
      lastGranule = granule;
      found = true;
    }
    pos += 27 + segs + body;
  }
  if (!found) return -1;
  return lastGranule > preSkip ? static_cast<double>(lastGranule - preSkip) / rate : 0.0;
}

double WavLength(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t size = Le32(b, pos + 4);
    size_t body = pos + 8;
    if (b.compare(pos, 4, "fmt ") == 0 && size >= 16 && body + 16 <= b.size()) {
      byteRate = Le32(b, body + 8);
    } else if (b.compare(pos, 4, "data") == 0) {
      if (byteRate == 0) return -1;
      // Streamed files leave the size open; count what is there.
      size_t avail = std::min<size_t>(size, b.size() - body);
      return static_cast<double>(avail) / byteRate;
    }
    pos = body + size + (size & 1);
    if (pos < body) break;  // overflow
  }
  return -1;
}

}  // namespace

// ---- AudioClip ----

AudioClip::AudioClip(std::string path, Mix_Chunk* chunk, float seconds)
    : path_(std::move(path)), chunk_(chunk), seconds_(seconds) {}

AudioClip::~AudioClip() {
  if (chunk_) Mix_FreeChunk(chunk_);
}

// ---- AudioPlayer ----

AudioPlayer::AudioPlayer(std::string n) : name(std::move(n)) {}

AudioPlayer::~AudioPlayer() {
  if (!g_open || generation_ != g_generation) return;
  Stop();
  if (channel_ >= 0 && channel_ < static_cast<int>(PlayerChannelUsed().size())) {
    Mix_Volume(channel_, MIX_MAX_VOLUME);
    PlayerChannelUsed()[static_cast<size_t>(channel_)] = false;
  }
}

int AudioPlayer::MainChannel() {
  if (!g_open) return -1;
  if (generation_ != g_generation) {
    channel_ = -1;
    oneShots_.clear();
    generation_ = g_generation;
  }
  if (channel_ < 0) {
    channel_ = TakePlayerChannel();
    if (channel_ < 0) LogOnce("channels", "Audio: out of player channels; " + name + " stays silent");
  }
  return channel_;
}

void AudioPlayer::PruneOneShots() {
  std::erase_if(oneShots_, [](const OneShot& s) { return !Mix_Playing(s.channel) || Mix_GetChunk(s.channel) != s.chunk; });
}

void AudioPlayer::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (!g_open || generation_ != g_generation) return;
  if (channel_ >= 0) Mix_Volume(channel_, MixVolume(volume_));
  PruneOneShots();
  for (const auto& s : oneShots_) Mix_Volume(s.channel, MixVolume(volume_ * s.scale));
}

void AudioPlayer::Play() {
  if (!clip) return;
  startedAt_ = Time::time;
  if (!g_open) {
    Audio::Record(name, clip->Path());
    return;
  }
  if (!clip->Chunk()) return;
  int ch = MainChannel();
  if (ch < 0) return;
  Mix_Volume(ch, MixVolume(volume_));
  Mix_PlayChannel(ch, clip->Chunk(), loop ? -1 : 0);
}

void AudioPlayer::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  if (!g_open) {
    Audio::Record(name, c->Path());
    return;
  }
  if (!c->Chunk()) return;
  MainChannel();  // brings generation_ up to date
  PruneOneShots();
  int ch = Mix_GroupAvailable(kOneShotGroup);
  if (ch < 0) ch = Mix_GroupOldest(kOneShotGroup);
  if (ch < 0) return;
  float scale = std::max(0.0f, volumeScale);
  // Volume first: the channel is silent until we start it, so nothing
  // plays even for a moment at the previous owner's volume.
  Mix_Volume(ch, MixVolume(volume_ * scale));
  if (Mix_PlayChannel(ch, c->Chunk(), 0) >= 0) oneShots_.push_back({ch, scale, c->Chunk()});
}

void AudioPlayer::Stop() {
  startedAt_ = -1;
  if (!g_open || generation_ != g_generation) {
    oneShots_.clear();
    return;
  }
  if (channel_ >= 0) Mix_HaltChannel(channel_);
  PruneOneShots();
  for (const auto& s : oneShots_) Mix_HaltChannel(s.channel);
  oneShots_.clear();
}

void AudioPlayer::Rewind() {
  if (!IsPlaying()) return;
  startedAt_ = Time::time;
  if (g_open && clip && clip->Chunk() && channel_ >= 0) Mix_PlayChannel(channel_, clip->Chunk(), loop ? -1 : 0);
}

bool AudioPlayer::IsPlaying() const {
  if (!g_open) {
    if (!clip || startedAt_ < 0) return false;
    return loop || Time::time < startedAt_ + clip->Length();
  }
  return generation_ == g_generation && channel_ >= 0 && Mix_Playing(channel_) != 0;
}

// ---- Audio ----

bool Audio::Init(bool record) {
  if (record) {
    Shutdown();
    return true;
  }
  if (g_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("Audio unavailable, sounds are only recorded: ") + SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Write(std::string("Audio unavailable, sounds are only recorded: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  PlayerChannelUsed().clear();
  LayOutChannels(kFirstPlayerChannels);
  g_open = true;
  ++g_generation;
  return true;
}

void Audio::Shutdown() {
  if (!g_open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
  PlayerChannelUsed().clear();
  ++g_generation;
}

bool Audio::Recording() { return !g_open; }

std::vector<PlayedSound> Audio::TakePlayed() {
  std::vector<PlayedSound> out(g_played.begin(), g_played.end());
  g_played.clear();
  return out;
}

void Audio::Record(const std::string& player, const std::string& clip) {
  g_played.push_back({player, clip});
  while (g_played.size() > kMaxRecorded) g_played.pop_front();
}

double Audio::LengthOfEncoded(const std::string& bytes) {
  double s = OggLength(bytes);
  if (s < 0) s = WavLength(bytes);
  return s;
}

std::shared_ptr<AudioClip> Audio::Decode(const std::string& path, const std::string& file) {
  if (g_open) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      LogOnce(file, "Could not decode clip " + path + ": " + Mix_GetError());
      return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    double bytesPerSecond = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    float seconds = bytesPerSecond > 0 ? static_cast<float>(chunk->alen / bytesPerSecond) : 0.0f;
    return std::make_shared<AudioClip>(path, chunk, seconds);
  }
  // The recorder only needs the length; read it from the headers.
  auto bytes = DataFolder::ReadFile(file, kMaxClipBytes);
  double seconds = bytes ? LengthOfEncoded(*bytes) : -1;
  if (seconds < 0) {
    LogOnce(file, "Could not decode clip " + path);
    return nullptr;
  }
  return std::make_shared<AudioClip>(path, nullptr, static_cast<float>(seconds));
}
