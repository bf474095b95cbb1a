// Audio clips and players. A player plays one clip at a time on its own
// channel (Play / Stop / Rewind, volume, loop) and fires one-shots over it.
// The backend is SDL_mixer in a window, or a recorder in headless runs so
// tests can assert on what was played.
//
// Until Init(false) has opened the device (and after Shutdown, or when the
// device failed to open) the recorder is in use: nothing touches SDL_mixer,
// every Play / PlayOneShot is appended to a bounded list, and IsPlaying holds
// from Play until the clip's length has passed in game time (Time::time),
// or until Stop when looping. Clips decoded by the recorder carry no samples
// (Chunk() is null): their length comes from the Ogg or WAV headers, and
// they stay silent if the device opens later, so open it before loading.
//
// With the device open each player takes a channel of its own for the main
// clip on first Play; one-shots use the shared channels, at the player's
// volume times their scale. SDL_mixer cannot seek a chunk, so Rewind
// replays the clip from the start.
#pragma once
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

class AudioClip {
 public:
  AudioClip(std::string path, Mix_Chunk* chunk, float seconds);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  const std::string& Path() const { return path_; }
  float Length() const { return seconds_; }
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  std::string path_;
  Mix_Chunk* chunk_;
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
  bool loop = false;

  float Volume() const { return volume_; }
  void SetVolume(float v);
  void Play();                                       // restarts clip from the beginning
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  void Stop();                                       // stops the clip and its one-shots
  void Rewind();                                     // back to the start, keeps playing state
  bool IsPlaying() const;

 private:
  struct OneShot {
    int channel;
    float scale;
    Mix_Chunk* chunk;  // to tell our one-shot from a later use of the channel
  };
  void PruneOneShots();
  int MainChannel();

  float volume_ = 1.0f;
  int channel_ = -1;             // SDL_mixer channel of the main clip
  int generation_ = -1;          // which opening of the device channel_ belongs to
  std::vector<OneShot> oneShots_;  // one-shots still possibly playing
  double startedAt_ = -1;        // game time Play() was called (recorder backend)
};

class Audio {
 public:
  // Opens the device; with record=true (headless) nothing is opened and
  // every play is recorded instead.
  static bool Init(bool record);
  static void Shutdown();
  static bool Recording();
  static std::vector<PlayedSound> TakePlayed();
  static std::shared_ptr<AudioClip> Decode(const std::string& path, const std::string& file);
  static void Record(const std::string& player, const std::string& clip);
  static constexpr size_t kMaxRecorded = 4096;  // oldest entries are dropped past this
  // Length in seconds from an Ogg Vorbis/Opus or RIFF WAV file's headers; < 0 if unknown.
  static double LengthOfEncoded(const std::string& bytes);
};
