#include "Engine/Audio/Audio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

#include "Engine/Audio/Mixer.h"
#include "Engine/Core/Jobs.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Services.h"
#include "Engine/Core/Time.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/DataFolder.h"

namespace {

constexpr size_t kMaxClipBytes = 64u << 20;
// Past this a clip is decoded on the worker pool rather than by Decode: half
// a minute of music takes over a hundred milliseconds, a voice or an effect
// a few.
constexpr double kLongClipSeconds = 10.0;
// Longer files are refused: five minutes of 16-bit stereo is about 50 MB.
constexpr double kMaxClipSeconds = 300.0;

// Long clips are decoded whole, in the background, rather than streamed:
// our music is one to two minutes (10 to 20 MB as 16-bit samples), the clip
// cache drops it at scene changes, and whole samples make loops seamless and
// Rewind exact without a feeding thread, seeking or buffer underruns.

// One channel of the mixer. Everything in it is guarded by Mixer::lock.
struct Channel {
  // Kept alive while the channel plays, so the clip may go meanwhile. Only
  // the main thread replaces or drops it: the audio thread never frees.
  std::shared_ptr<ClipSamples> samples;
  size_t frame = 0;  // next frame to mix
  float volume = 1.0f;
  bool loop = false;
  bool on = false;     // sounding, or waiting for its samples to be decoded
  uint64_t start = 0;  // which start this is: tells uses apart, orders one-shots by age
};

// A long clip decoding on the worker pool, watched from the main thread so a
// failure is logged there (the log is the main thread's).
struct Pending {
  std::weak_ptr<ClipSamples> samples;
  std::string path, file;
};

struct Mixer {
  // The audio callback holds it while it mixes one buffer; the main thread
  // only for a few assignments. Nothing is decoded, allocated or freed under it.
  std::mutex lock;
  SDL_AudioDeviceID device = 0;
  int rate = 0;
  int channels = 0;
  uint64_t starts = 0;
  std::array<Channel, AudioMixer::kPlayerChannels> players;
  std::array<Channel, AudioMixer::kOneShotChannels> oneShots;
  std::array<bool, AudioMixer::kPlayerChannels> taken{};  // main thread only
  std::vector<Pending> pending;                           // main thread only
};

}  // namespace

struct AudioState {
  Mixer mixer;
  bool open = false;
  // Bumped at every opening and closing of the mixer: players drop channels of
  // an earlier opening, background decodes of one stop.
  std::atomic<int> generation{0};
  std::deque<PlayedSound> played;
  std::set<std::string> said;  // problems already logged
};
AudioState* NewPart(AudioState*) { return new AudioState; }
void FreePart(AudioState* p) {
  Audio::Shutdown();
  delete p;
}

namespace {

AudioState& S() { return *Services::Current().audio; }
Mixer& M() { return S().mixer; }

void LogOnce(const std::string& key, const std::string& line) {
  auto& said = S().said;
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

// ---- Mixing (the audio thread) ----

void MixChannel(Channel& c, float* out, int frames, int outChannels) {
  if (!c.on) return;
  ClipSamples& s = *c.samples;
  const int state = s.state.load(std::memory_order_acquire);
  if (state == ClipSamples::Decoding) return;  // starts from its beginning once decoded
  const size_t total = s.Frames();
  if (state != ClipSamples::Ready || total == 0) {
    c.on = false;
    return;
  }
  const float gain = c.volume / 32768.0f;
  const int16_t* data = s.data.data();
  size_t done = 0;
  while (done < static_cast<size_t>(frames) && c.on) {
    const size_t n = std::min(static_cast<size_t>(frames) - done, total - c.frame);
    if (gain > 0) {
      const int16_t* from = data + c.frame * outChannels;
      float* to = out + done * outChannels;
      for (size_t i = 0; i < n * outChannels; ++i) to[i] += static_cast<float>(from[i]) * gain;
    }
    c.frame += n;
    done += n;
    if (c.frame >= total) {
      c.frame = 0;
      c.on = c.loop;
    }
  }
}

void SDLCALL DeviceCallback(void*, Uint8* stream, int bytes) {
  const int channels = std::max(1, AudioMixer::Channels());
  AudioMixer::Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)) / channels);
}

// ---- Decoding (main thread for short clips, workers for long ones) ----

struct Target {
  int rate;
  int channels;
  size_t maxFrames;  // decoding stops here, so a file cannot claim a little and fill memory
};

enum class Outcome { Ok, Bad, Stopped };

// Turns PCM of the file's shape into 16-bit samples of the device's rate and
// channels with an SDL_AudioStream. Without a change of rate the pieces go
// through as they come. With one, they are held and converted in a single
// put: SDL's resampler drifts and drops samples at every put boundary when
// fed in pieces, and its flush loses the tail, so the held input is padded
// with silence and the output cut to the exact length.
class Converter {
 public:
  Converter(SDL_AudioFormat format, int channels, int rate, const Target& t, std::vector<int16_t>& out)
      : stream_(channels >= 1 && channels <= 8 && rate > 0
                    ? SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                         static_cast<Uint8>(t.channels), t.rate)
                    : nullptr),
        target_(t),
        out_(out),
        resampling_(rate != t.rate),
        rate_(rate),
        frameBytes_(static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<size_t>(std::max(channels, 1))),
        silence_(format == AUDIO_U8 ? 0x80 : 0),
        maxHeld_((static_cast<size_t>(static_cast<double>(t.maxFrames) * rate / std::max(t.rate, 1)) + 1) *
                 frameBytes_) {}
  ~Converter() {
    if (stream_) SDL_FreeAudioStream(stream_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  explicit operator bool() const { return stream_ != nullptr && frameBytes_ > 0; }

  // False once the output (or the input held for it) is full, or the stream fails.
  bool Put(const void* bytes, size_t n) {
    if (!resampling_) return SDL_AudioStreamPut(stream_, bytes, static_cast<int>(n)) == 0 && Drain();
    const size_t room = maxHeld_ - std::min(maxHeld_, held_.size());
    const auto* from = static_cast<const Uint8*>(bytes);
    held_.insert(held_.end(), from, from + std::min(n, room));
    return n < room;
  }

  void Finish() {
    if (!resampling_) {
      if (SDL_AudioStreamFlush(stream_) == 0) Drain();
      return;
    }
    held_.resize(held_.size() - held_.size() % frameBytes_);
    const size_t inFrames = held_.size() / frameBytes_;
    if (inFrames == 0) return;
    const auto want = std::min(
        target_.maxFrames,
        static_cast<size_t>(std::llround(static_cast<double>(inFrames) * target_.rate / static_cast<double>(rate_))));
    held_.resize(held_.size() + kPadFrames * frameBytes_, silence_);
    const bool put = held_.size() <= static_cast<size_t>(INT_MAX) &&
                     SDL_AudioStreamPut(stream_, held_.data(), static_cast<int>(held_.size())) == 0;
    std::vector<Uint8>().swap(held_);
    if (!put || SDL_AudioStreamFlush(stream_) != 0) return;
    Drain();
    out_.resize(std::min(out_.size(), want * static_cast<size_t>(target_.channels)));
  }

 private:
  static constexpr size_t kPadFrames = 8192;  // more than the resampler keeps back

  bool Drain() {
    const size_t limit = target_.maxFrames * static_cast<size_t>(target_.channels);
    for (int avail = SDL_AudioStreamAvailable(stream_); avail > 0; avail = SDL_AudioStreamAvailable(stream_)) {
      const size_t at = out_.size();
      out_.resize(at + static_cast<size_t>(avail) / sizeof(int16_t));
      const int got = SDL_AudioStreamGet(stream_, out_.data() + at, avail);
      out_.resize(at + static_cast<size_t>(std::max(got, 0)) / sizeof(int16_t));
      if (got <= 0) return false;
      if (out_.size() >= limit) {
        out_.resize(limit);
        return false;
      }
    }
    return true;
  }

  SDL_AudioStream* stream_;
  Target target_;
  std::vector<int16_t>& out_;
  bool resampling_;
  int rate_;
  size_t frameBytes_;
  Uint8 silence_;
  size_t maxHeld_;
  std::vector<Uint8> held_;
};

struct MemoryFile {
  const std::string* bytes;
  size_t at = 0;
};

size_t MemRead(void* to, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (f->bytes->size() - f->at) / size);
  std::memcpy(to, f->bytes->data() + f->at, n * size);
  f->at += n * size;
  return n;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  const auto size = static_cast<ogg_int64_t>(f->bytes->size());
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->at) : size;
  if (offset > size || offset < -size) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  f->at = static_cast<size_t>(to);
  return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

constexpr ov_callbacks kMemoryCallbacks = {MemRead, MemSeek, nullptr, MemTell};

bool IsOgg(const std::string& b) { return b.compare(0, 4, "OggS") == 0; }

// The headers only: cheap enough for the main thread before a long clip
// goes to the workers.
bool OggOpens(const std::string& bytes) {
  MemoryFile f{&bytes};
  OggVorbis_File vf;
  if (ov_test_callbacks(&f, &vf, nullptr, 0, kMemoryCallbacks) != 0) return false;
  ov_clear(&vf);
  return true;
}

// An Ogg Vorbis stream decoded a buffer at a time, so that a long clip can
// be decoded in slices (Jobs::SubmitSliced). It points into itself: it stays
// where it was made.
class OggDecoder {
 public:
  explicit OggDecoder(const std::string& bytes) : file_{&bytes} {}
  ~OggDecoder() {
    if (open_) ov_clear(&vf_);
  }
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  // The stream's headers and the conversion to the target; false, and why, when either fails.
  bool Open(const Target& t, std::vector<int16_t>& out, std::string& error) {
    if (ov_open_callbacks(&file_, &vf_, nullptr, 0, kMemoryCallbacks) != 0) {
      error = "not an Ogg Vorbis stream";
      return false;
    }
    open_ = true;
    const vorbis_info* info = ov_info(&vf_, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
      error = "no stream information";
      return false;
    }
    channels_ = info->channels;
    rate_ = info->rate;
    conv_ =
        std::make_unique<Converter>(AUDIO_S16SYS, channels_, static_cast<int>(std::min<long>(rate_, INT_MAX)), t, out);
    if (!*conv_) {
      error = SDL_GetError();
      return false;
    }
    return true;
  }

  // One buffer decoded and converted; false once the stream is over (a
  // damaged one keeps what decoded before the damage).
  bool Step() {
    static constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN;
    for (;;) {
      int link = 0;
      const long n = ov_read(&vf_, buffer_, sizeof buffer_, kBigEndian, 2, 1, &link);
      if (n == 0) return false;
      if (n == OV_HOLE && ++holes_ < 1000) continue;  // a gap in the data: go on after it
      if (n < 0) return false;
      const vorbis_info* li = ov_info(&vf_, link);
      if (!li || li->channels != channels_ || li->rate != rate_) return false;  // a chained stream of another shape
      return conv_->Put(buffer_, static_cast<size_t>(n));
    }
  }

  void Finish() { conv_->Finish(); }

 private:
  MemoryFile file_;
  OggVorbis_File vf_{};
  bool open_ = false;
  int channels_ = 0;
  long rate_ = 0;
  int holes_ = 0;
  std::unique_ptr<Converter> conv_;
  char buffer_[16384];
};

Outcome DecodeOgg(const std::string& bytes, const Target& t, const std::function<bool()>& stop,
                  std::vector<int16_t>& out, std::string& error) {
  OggDecoder ogg(bytes);
  if (!ogg.Open(t, out, error)) return Outcome::Bad;
  for (;;) {
    if (stop && stop()) return Outcome::Stopped;
    if (!ogg.Step()) break;
  }
  ogg.Finish();
  return Outcome::Ok;
}

Outcome DecodeWav(const std::string& bytes, const Target& t, const std::function<bool()>& stop,
                  std::vector<int16_t>& out, std::string& error) {
  SDL_AudioSpec shape;
  Uint8* pcm = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &shape, &pcm, &length)) {
    error = SDL_GetError();
    return Outcome::Bad;
  }
  std::unique_ptr<Uint8, void (*)(Uint8*)> owned(pcm, SDL_FreeWAV);
  Converter conv(shape.format, shape.channels, shape.freq, t, out);
  if (!conv) {
    error = SDL_GetError();
    return Outcome::Bad;
  }
  constexpr Uint32 kPiece = 1u << 16;
  for (Uint32 at = 0; at < length; at += kPiece) {
    if (stop && stop()) return Outcome::Stopped;
    if (!conv.Put(pcm + at, std::min(kPiece, length - at))) break;
  }
  conv.Finish();
  return Outcome::Ok;
}

Target TargetFor(double seconds) {
  const Mixer& m = M();
  const double frames = std::min(seconds + 1.0, kMaxClipSeconds) * m.rate;
  return {m.rate, m.channels, static_cast<size_t>(std::ceil(frames))};
}

void ReserveFor(double seconds, const Target& t, std::vector<int16_t>& out) {
  out.reserve(static_cast<size_t>(std::min(seconds * t.rate + 4096.0, static_cast<double>(t.maxFrames))) *
              static_cast<size_t>(t.channels));
}

// A decode that gave nothing failed; one that gave much less than reserved gives the rest back.
Outcome Settle(Outcome o, std::vector<int16_t>& out, std::string& error) {
  if (o == Outcome::Ok && out.empty()) {
    error = "no samples";
    o = Outcome::Bad;
  }
  if (o == Outcome::Ok && out.capacity() - out.size() > out.size() / 8) out.shrink_to_fit();
  return o;
}

Outcome DecodeBytes(const std::string& bytes, double seconds, const Target& t, const std::function<bool()>& stop,
                    std::vector<int16_t>& out, std::string& error) {
  ReserveFor(seconds, t, out);
  return Settle(IsOgg(bytes) ? DecodeOgg(bytes, t, stop, out, error) : DecodeWav(bytes, t, stop, out, error), out,
                error);
}

// A long clip's decode on the worker pool. It holds everything it needs, so
// it may outlive the mixer; it gives up when the mixer closes or nobody holds
// the clip any more. A job the pool drops without running marks its clip
// abandoned, so a player waiting for it stops waiting.
struct DecodeJob {
  std::weak_ptr<ClipSamples> samples;
  std::shared_ptr<const std::string> bytes;
  double seconds = 0;
  Target target{};
  int generation = 0;
  // The mixer's count of openings; the pool ends before the audio service.
  const std::atomic<int>* openings = nullptr;

  DecodeJob() = default;
  DecodeJob(const DecodeJob&) = delete;
  DecodeJob& operator=(const DecodeJob&) = delete;

  ~DecodeJob() {
    if (auto s = samples.lock()) {
      int expected = ClipSamples::Decoding;
      s->state.compare_exchange_strong(expected, ClipSamples::Abandoned, std::memory_order_release);
    }
  }

  // One slice of the decode (Jobs::SubmitSliced); true when it is over.
  bool Step() {
    auto stopped = [this] { return openings->load() != generation || samples.expired(); };
    if (!ogg) {
      if (!IsOgg(*bytes)) return Done(DecodeBytes(*bytes, seconds, target, stopped, out, error));
      ReserveFor(seconds, target, out);
      ogg = std::make_unique<OggDecoder>(*bytes);
      if (!ogg->Open(target, out, error)) return Done(Outcome::Bad);
    }
    for (;;) {
      if (stopped()) return Done(Outcome::Stopped);
      if (!ogg->Step()) break;
      if (Jobs::SliceOver()) return false;
    }
    ogg->Finish();
    return Done(Settle(Outcome::Ok, out, error));
  }

 private:
  std::unique_ptr<OggDecoder> ogg;  // reads from bytes: declared after it, so it goes first
  std::vector<int16_t> out;
  std::string error;

  bool Done(Outcome o) {
    ogg.reset();
    bytes.reset();
    auto s = samples.lock();
    if (!s) return true;
    if (o == Outcome::Ok) {
      s->data = std::move(out);
      s->state.store(ClipSamples::Ready, std::memory_order_release);
    } else if (o == Outcome::Bad) {
      s->error = error;
      s->state.store(ClipSamples::Failed, std::memory_order_release);
    }
    return true;
  }
};

// Logs the long clips whose background decode failed; forgets finished ones.
void ReportFinishedDecodes() {
  std::erase_if(M().pending, [](const Pending& p) {
    auto s = p.samples.lock();
    if (!s) return true;
    const int state = s->state.load(std::memory_order_acquire);
    if (state == ClipSamples::Decoding) return false;
    if (state == ClipSamples::Failed) LogOnce(p.file, "Could not decode clip " + p.path + ": " + s->error);
    return true;
  });
}

// ---- Channels (the main thread) ----

// Whether these samples can sound on the open mixer: made for its format
// and decoded or on their way.
bool Playable(const std::shared_ptr<ClipSamples>& s) {
  if (!s) return false;
  const Mixer& m = M();
  const int state = s->state.load(std::memory_order_acquire);
  return s->rate == m.rate && s->channels == m.channels &&
         (state == ClipSamples::Ready || state == ClipSamples::Decoding);
}

// Starts the channel from the beginning. What it held before is handed back
// so it is freed outside the lock.
[[nodiscard]] std::shared_ptr<ClipSamples> StartChannel(Channel& c, std::shared_ptr<ClipSamples> s, float volume,
                                                        bool loop, uint64_t* start = nullptr) {
  Mixer& m = M();
  std::lock_guard lock(m.lock);
  c.samples.swap(s);
  c.frame = 0;
  c.volume = std::clamp(volume, 0.0f, 1.0f);
  c.loop = loop;
  c.on = true;
  c.start = ++m.starts;
  if (start) *start = c.start;
  return s;
}

// Silences the channel if it still plays the given start (0: whatever it plays).
[[nodiscard]] std::shared_ptr<ClipSamples> HaltChannel(Channel& c, uint64_t start = 0) {
  std::lock_guard lock(M().lock);
  if (start != 0 && c.start != start) return nullptr;
  c.on = false;
  return std::move(c.samples);
}

void OpenMixer(SDL_AudioDeviceID device, int rate, int channels) {
  Mixer& m = M();
  {
    std::lock_guard lock(m.lock);
    m.device = device;
    m.rate = rate;
    m.channels = channels;
  }
  m.taken.fill(false);
  S().open = true;
  ++S().generation;
}

}  // namespace

// ---- AudioClip ----

AudioClip::AudioClip(std::string path, std::shared_ptr<ClipSamples> samples, float seconds)
    : path_(std::move(path)), samples_(std::move(samples)), seconds_(seconds) {}

AudioClip::~AudioClip() = default;

bool AudioClip::Decoded() const {
  return samples_ && samples_->state.load(std::memory_order_acquire) == ClipSamples::Ready;
}

// ---- AudioPlayer ----

AudioPlayer::AudioPlayer(std::string n) : name(std::move(n)) {}

AudioPlayer::~AudioPlayer() {
  if (!Services::Any() || !Current()) return;  // a player that outlived its game
  Stop();
  if (channel_ >= 0) M().taken[static_cast<size_t>(channel_)] = false;
}

bool AudioPlayer::Current() const { return S().open && generation_ == S().generation.load(); }

int AudioPlayer::MainChannel() {
  if (!S().open) return -1;
  if (!Current()) {
    channel_ = -1;
    oneShots_.clear();
    generation_ = S().generation.load();
  }
  if (channel_ < 0) {
    auto& taken = M().taken;
    auto it = std::find(taken.begin(), taken.end(), false);
    if (it == taken.end()) {
      LogOnce("channels", "Audio: out of player channels; " + name + " stays silent");
      return -1;
    }
    *it = true;
    channel_ = static_cast<int>(it - taken.begin());
  }
  return channel_;
}

void AudioPlayer::PruneOneShots() {
  Mixer& m = M();
  std::lock_guard lock(m.lock);
  std::erase_if(oneShots_, [&](const OneShot& s) {
    const Channel& c = m.oneShots[static_cast<size_t>(s.channel)];
    return !c.on || c.start != s.start;
  });
}

void AudioPlayer::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (!Current()) return;
  PruneOneShots();
  Mixer& m = M();
  std::lock_guard lock(m.lock);
  if (channel_ >= 0) m.players[static_cast<size_t>(channel_)].volume = volume_;
  for (const auto& s : oneShots_) m.oneShots[static_cast<size_t>(s.channel)].volume = std::min(1.0f, volume_ * s.scale);
}

void AudioPlayer::Play() {
  if (!clip && !arriving.empty() && (clip = Resources::LoadClip(arriving))) arriving.clear();
  if (!clip) return;
  startedAt_ = Time::time();
  if (!S().open) {
    Audio::Record(name, clip->Path());
    return;
  }
  ReportFinishedDecodes();
  if (!Playable(clip->Samples())) {
    // A clip that cannot sound still ends the one before it.
    if (Current() && channel_ >= 0) (void)HaltChannel(M().players[static_cast<size_t>(channel_)]);
    return;
  }
  const int ch = MainChannel();
  if (ch < 0) return;
  (void)StartChannel(M().players[static_cast<size_t>(ch)], clip->Samples(), volume_, loop);
}

void AudioPlayer::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  if (!S().open) {
    Audio::Record(name, c->Path());
    return;
  }
  ReportFinishedDecodes();
  if (!Playable(c->Samples())) return;
  if (!Current()) {
    channel_ = -1;
    oneShots_.clear();
    generation_ = S().generation.load();
  }
  PruneOneShots();
  Mixer& m = M();
  const float scale = std::max(0.0f, volumeScale);
  size_t pick = 0;
  {
    // A free channel, else the one whose sound started first.
    std::lock_guard lock(m.lock);
    for (size_t i = 0; i < m.oneShots.size(); ++i) {
      if (!m.oneShots[i].on) {
        pick = i;
        break;
      }
      if (m.oneShots[i].start < m.oneShots[pick].start) pick = i;
    }
  }
  uint64_t start = 0;
  (void)StartChannel(m.oneShots[pick], c->Samples(), volume_ * scale, false, &start);
  oneShots_.push_back({static_cast<int>(pick), start, scale});
}

void AudioPlayer::Stop() {
  startedAt_ = -1;
  if (!Current()) {
    oneShots_.clear();
    return;
  }
  Mixer& m = M();
  if (channel_ >= 0) (void)HaltChannel(m.players[static_cast<size_t>(channel_)]);
  for (const auto& s : oneShots_) (void)HaltChannel(m.oneShots[static_cast<size_t>(s.channel)], s.start);
  oneShots_.clear();
}

void AudioPlayer::Rewind() {
  if (!IsPlaying()) return;
  startedAt_ = Time::time();
  if (!Current() || channel_ < 0) return;
  Mixer& m = M();
  std::lock_guard lock(m.lock);
  m.players[static_cast<size_t>(channel_)].frame = 0;
}

bool AudioPlayer::IsPlaying() const {
  if (!S().open) {
    if (!clip || startedAt_ < 0) return false;
    return loop || Time::time() < startedAt_ + clip->Length();
  }
  if (!Current() || channel_ < 0) return false;
  Mixer& m = M();
  std::lock_guard lock(m.lock);
  return m.players[static_cast<size_t>(channel_)].on;
}

// ---- The mixer ----

bool AudioMixer::OpenWithoutDevice(int rate, int channels) {
  Audio::Shutdown();
  if (rate <= 0 || channels <= 0 || channels > 8) return false;
  OpenMixer(0, rate, channels);
  return true;
}

void AudioMixer::Mix(float* out, int frames) {
  Mixer& m = M();
  std::lock_guard lock(m.lock);
  const int channels = m.channels;
  if (frames <= 0 || channels <= 0) return;
  const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  std::fill(out, out + n, 0.0f);
  for (auto& c : m.players) MixChannel(c, out, frames, channels);
  for (auto& c : m.oneShots) MixChannel(c, out, frames, channels);
  for (size_t i = 0; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

int AudioMixer::Rate() {
  std::lock_guard lock(M().lock);
  return M().rate;
}

int AudioMixer::Channels() {
  std::lock_guard lock(M().lock);
  return M().channels;
}

int AudioMixer::ChannelsPlaying() {
  Mixer& m = M();
  std::lock_guard lock(m.lock);
  auto on = [](const Channel& c) { return c.on; };
  return static_cast<int>(std::count_if(m.players.begin(), m.players.end(), on) +
                          std::count_if(m.oneShots.begin(), m.oneShots.end(), on));
}

// ---- Audio ----

bool Audio::Init(bool record) {
  if (record) {
    Shutdown();
    return true;
  }
  if (S().open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(std::string("Audio unavailable, sounds are only recorded: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;  // SDL converts if the device wants another sample format
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  SDL_AudioSpec have{};
#ifdef __EMSCRIPTEN__
  // The browser's rate is the phone's (often 48000): the mixer stays at the
  // clips' own rate and SDL converts a callback's worth at a time, instead of
  // every long clip being resampled whole in one frame once it is decoded.
  const int allow = SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
#else
  const int allow = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
#endif
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allow);
  if (device == 0 || have.channels < 1 || have.channels > 8 || have.freq <= 0) {
    Log::Write(std::string("Audio unavailable, sounds are only recorded: ") + SDL_GetError());
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  OpenMixer(device, have.freq, have.channels);
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void Audio::Shutdown() {
  if (!S().open) return;
  Mixer& m = M();
  if (m.device != 0) {
    // Joins the audio thread, which may be waiting for the lock: never hold it here.
    SDL_CloseAudioDevice(m.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::array<std::shared_ptr<ClipSamples>, AudioMixer::kPlayerChannels + AudioMixer::kOneShotChannels> dropped;
  {
    std::lock_guard lock(m.lock);
    size_t i = 0;
    for (auto& c : m.players) {
      c.on = false;
      dropped[i++] = std::move(c.samples);
    }
    for (auto& c : m.oneShots) {
      c.on = false;
      dropped[i++] = std::move(c.samples);
    }
    m.device = 0;
    m.rate = 0;
    m.channels = 0;
  }
  m.taken.fill(false);
  m.pending.clear();
  S().open = false;
  ++S().generation;  // background decodes stop at their next step
}

bool Audio::Recording() { return !S().open; }

std::vector<PlayedSound> Audio::TakePlayed() {
  std::vector<PlayedSound> out(S().played.begin(), S().played.end());
  S().played.clear();
  return out;
}

void Audio::Record(const std::string& player, const std::string& clip) {
  S().played.push_back({player, clip});
  while (S().played.size() > kMaxRecorded) S().played.pop_front();
}

double Audio::LengthOfEncoded(const std::string& bytes) {
  double s = OggLength(bytes);
  if (s < 0) s = WavLength(bytes);
  return s;
}

std::shared_ptr<AudioClip> Audio::Decode(const std::string& path, const std::string& file) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    LogOnce(file, "Could not decode clip " + path + (why.empty() ? "" : ": " + why));
    return nullptr;
  };
  auto bytes = DataFolder::ReadFile(file, kMaxClipBytes);
  if (!bytes) return fail("unreadable, or larger than 64 MiB");
  const double seconds = LengthOfEncoded(*bytes);
  if (seconds < 0) return fail(S().open ? "neither Ogg nor WAV" : "");
  // The recorder only needs the length.
  if (!S().open) return std::make_shared<AudioClip>(path, nullptr, static_cast<float>(seconds));

  ReportFinishedDecodes();
  if (seconds > kMaxClipSeconds) return fail("longer than " + std::to_string(static_cast<int>(kMaxClipSeconds)) + " s");
  const Target target = TargetFor(seconds);
  if (seconds > kLongClipSeconds) {
    if (IsOgg(*bytes) && !OggOpens(*bytes)) return fail("not an Ogg Vorbis stream");
    auto samples = std::make_shared<ClipSamples>(target.rate, target.channels, ClipSamples::Decoding);
    // Built in place: a copy would mark the clip abandoned when it died.
    auto job = std::make_shared<DecodeJob>();
    job->samples = samples;
    job->bytes = std::make_shared<const std::string>(std::move(*bytes));
    job->seconds = seconds;
    job->target = target;
    job->generation = S().generation.load();
    job->openings = &S().generation;
    M().pending.push_back({samples, path, file});
    Jobs::SubmitSliced([job] { return job->Step(); });
    return std::make_shared<AudioClip>(path, std::move(samples), static_cast<float>(seconds));
  }
  auto samples = std::make_shared<ClipSamples>(target.rate, target.channels, ClipSamples::Decoding);
  std::string error;
  if (DecodeBytes(*bytes, seconds, target, nullptr, samples->data, error) != Outcome::Ok) return fail(error);
  samples->state.store(ClipSamples::Ready, std::memory_order_release);
  const float decoded = static_cast<float>(static_cast<double>(samples->Frames()) / target.rate);
  return std::make_shared<AudioClip>(path, std::move(samples), decoded);
}
