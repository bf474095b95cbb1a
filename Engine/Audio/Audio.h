// Audio clips and players. A player plays one clip at a time on its own
// channel (Play / Stop / Rewind, volume, loop) and fires one-shots over it.
// The backend is SDL_mixer in a window, or a recorder in headless runs so
// tests can assert on what was played.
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
  float volume_ = 1.0f;
  int channel_ = -1;             // SDL_mixer channel of the main clip
  std::vector<int> oneShots_;    // channels of one-shots still possibly playing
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
};
