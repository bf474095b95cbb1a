// The insides of our mixer, for Audio.cpp and the audio tests. Game code
// uses Audio.h only.
//
// A clip's samples are 16-bit, interleaved, already in the device's rate
// and channel count, so mixing is a multiply-add per sample. They are
// written once (on the main thread for short clips, on a worker for long
// ones) before `state` turns Ready; the audio thread reads them only after
// it has seen Ready.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ClipSamples {
  enum State : int { Decoding, Ready, Failed, Abandoned };

  ClipSamples(int r, int c, State s) : rate(r), channels(c), state(s) {}
  size_t Frames() const { return channels > 0 ? data.size() / static_cast<size_t>(channels) : 0; }

  const int rate;  // of the device they were made for
  const int channels;
  std::vector<int16_t> data;
  std::string error;  // why decoding failed (set before state turns Failed)
  std::atomic<int> state;
};

class AudioMixer {
 public:
  // Opens the mixer with no device behind it, at this format: players behave
  // as with a device, and sound advances only when the caller runs Mix.
  static bool OpenWithoutDevice(int rate, int channels);
  // Writes `frames` frames of every sounding channel, mixed and clamped to
  // -1..1, into `out` (interleaved floats, Channels() per frame). This is what
  // the device's callback runs.
  static void Mix(float* out, int frames);
  static int Rate();
  static int Channels();
  // Channels sounding or waiting for their clip's samples.
  static int ChannelsPlaying();
  static constexpr int kOneShotChannels = 48;
  static constexpr int kPlayerChannels = 256;
};
