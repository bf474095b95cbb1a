// Values read back from the settings store, held to the range the game
// itself writes. A store edited by hand, imported from a file or left by an
// older version may hold any 32-bit number under any key; whatever it holds,
// a sum, an increment, a price check or an index built on it stays sound.
// Every read that feeds arithmetic goes through here, and every result is
// computed in 64 bits and clamped before it is stored.
#pragma once
#include <cstdint>
#include <string>

struct StoredRange {
  int32_t lo, hi;
  int32_t Clamp(int64_t v) const { return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v); }
};

class StoredValues {
 public:
  static constexpr int32_t kMaxMoney = 999'999'999;
  static constexpr int32_t kMaxStars = 3;      // per stage and way of playing
  static constexpr int32_t kMaxScore = 1000;   // ten answers of 100 points
  static constexpr int32_t kMaxCount = 999'999'999;  // counters such as "PlayTimes"

  // The range of a key the game reads: "Money", "LastStage" (1..41), the
  // star and score keys of every way of playing, "PlayTimes", "CatDeco" and
  // the rest of the catalogue. A key the game does not know: all of int32.
  static StoredRange RangeOf(const std::string& key);
  // The stored value (or `def` when absent), clamped to RangeOf(key).
  static int32_t Get(const std::string& key, int32_t def);

  static int32_t Money() { return Get("Money", 0); }
  static int32_t LastStage() { return Get("LastStage", 1); }
  // Stores `value` under `key`, clamped to the key's range.
  static void Set(const std::string& key, int64_t value);
};
