// A word's recorded voice, or, for a word a teacher added without one, the
// word spoken by an offline synthesiser when one is installed (espeak-ng or
// festival's text2wave); silent otherwise. Synthesised clips are kept in the
// data folder's VoiceCache/ so each word is made once.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

class AudioClip;

class Tool_Voice {
 public:
  static std::shared_ptr<AudioClip> Load(const std::string& word);
  // Starts making the voices these words lack on a worker, so that Load
  // finds them made (a screen calls it as soon as it knows its words).
  static void Prepare(const std::vector<std::string>& words);
  // The slowed recording, else the normal voice (recorded or synthesised).
  static std::shared_ptr<AudioClip> LoadSlow(const std::string& word);
  // Only plain words reach the synthesiser: letters, words joined by single
  // spaces or hyphens (never one at either end), at most 24 characters.
  static bool Speakable(const std::string& word);
  // The synthesiser programs the running game looks for on PATH, in order.
  // Test seam: tests put programs of their own (or none) in their place.
  static std::array<std::string, 2>& Engines();
};
