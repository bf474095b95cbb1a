// Audio clips and players. A player plays one clip at a time on its own
// channel (Play / Stop / Rewind, volume, loop) and fires one-shots over it.
// The backend is our own mixer on SDL's audio device in a window, or a
// recorder in headless runs so tests can assert on what was played.
//
// Until Init(false) has opened the device (and after Shutdown, or when the
// device failed to open) the recorder is in use: no device is touched,
// every Play / PlayOneShot is appended to a bounded list, and IsPlaying holds
// from Play until the clip's length has passed in game time (Time::time()),
// or until Stop when looping. Clips decoded by the recorder carry no samples
// (Samples() is null): their length comes from the Ogg or WAV headers, and
// they stay silent if the device opens later, so open it before loading.
//
// With the device open each player takes a channel of its own for the main
// clip on first Play and frees it when destroyed; one-shots share a pool of
// channels (a free one, else the oldest is taken) at the player's volume
// times their scale. A sounding channel keeps its clip's samples alive, so a
// clip may be dropped while it plays. Short clips are decoded by Decode; long
// ones (music) on the worker pool, and a Play issued before their samples
// are ready sounds from the start once they are. Length() is known at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ClipSamples;  // decoded samples in the device's format (Engine/Audio/Mixer.h)

class AudioClip {
 public:
  AudioClip(std::string path, std::shared_ptr<ClipSamples> samples, float seconds);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  const std::string& Path() const { return path_; }
  float Length() const { return seconds_; }
  const std::shared_ptr<ClipSamples>& Samples() const { return samples_; }
  // The samples are there to mix (a long clip is still decoding until then).
  bool Decoded() const;

 private:
  std::string path_;
  std::shared_ptr<ClipSamples> samples_;
  float seconds_;
};

struct PlayedSound {
  std::string player;
  std::string clip;
};

class AudioPlayer {
 public:
  explicit AudioPlayer(std::string name = "");
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  std::string name;
  std::shared_ptr<AudioClip> clip;
  // The resource path of a clip still on its way when the player was made
  // (the web): Play loads it once it is in.
  std::string arriving;
  bool loop = false;

  float Volume() const { return volume_; }
  // The volume is at `level` (set to it): equal within a hair, since a
  // float that went through arithmetic need not be bit for bit the same.
  bool VolumeIs(float level) const { return volume_ > level - 1e-4f && volume_ < level + 1e-4f; }
  void SetVolume(float v);
  void Play();  // restarts clip from the beginning (loading the arriving one first)
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  void Stop();    // stops the clip and its one-shots
  void Rewind();  // back to the start, keeps playing state
  bool IsPlaying() const;

 private:
  struct OneShot {
    int channel;
    uint64_t start;  // to tell our one-shot from a later use of the channel
    float scale;
  };
  void PruneOneShots();
  int MainChannel();
  bool Current() const;

  float volume_ = 1.0f;
  int channel_ = -1;               // mixer channel of the main clip
  int generation_ = -1;            // which opening of the mixer channel_ belongs to
  std::vector<OneShot> oneShots_;  // one-shots still possibly playing
  double startedAt_ = -1;          // game time Play() was called (recorder backend)
};

class Audio {
 public:
  // Opens the device (44100 Hz stereo asked, whatever SDL gives taken); with
  // record=true (headless) nothing is opened and every play is recorded
  // instead. Cheap: nothing is decoded here.
  static bool Init(bool record);
  // Closes the device and falls back to the recorder. Background decodes
  // still running stop at their next step and their clips stay silent;
  // players living on are harmless.
  static void Shutdown();
  static bool Recording();
  static std::vector<PlayedSound> TakePlayed();
  // Null (and one log line per file) when the file cannot be read or decoded.
  static std::shared_ptr<AudioClip> Decode(const std::string& path, const std::string& file);
  static void Record(const std::string& player, const std::string& clip);
  static constexpr size_t kMaxRecorded = 4096;  // oldest entries are dropped past this
  // Length in seconds from an Ogg Vorbis/Opus or RIFF WAV file's headers; < 0 if unknown.
  static double LengthOfEncoded(const std::string& bytes);
};
