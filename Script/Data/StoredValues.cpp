/*
 * Gives each settings key its permitted range and clamps to it on both reading and writing, so a
 * stored number outside the range reads as the nearest limit. Exact names are tried first, then
 * the numbered stage keys.
 */
#include "Script/Data/StoredValues.h"

#include <limits>

#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"

namespace {

// "PREFIX<stage>" with a stage number of digits only.
bool IsStageKey(const std::string& key, const char* prefix) {
  // The size test demands at least one digit after the prefix: "BuyItem7" passes, "BuyItem" and
  // "BuyItem7a" do not.
  const std::string p = prefix;
  if (key.size() <= p.size() || key.compare(0, p.size(), p) != 0) return false;
  return key.find_first_not_of("0123456789", p.size()) == std::string::npos;
}

}  // namespace

StoredRange StoredValues::RangeOf(const std::string& key) {
  const int32_t lastStage = GameData::MaxStage + 1;  // the value after the last stage is passed
  if (key == "Money") return {0, kMaxMoney};
  if (key == "LastStage") return {1, lastStage};
  if (key == "M1LastStage" || key == "M2LastStage") return {0, lastStage};
  if (key == "PlayTimes") return {1, kMaxCount};
  if (key == "CatDeco") return {0, GameData::kHatCount - 1};
  if (key == "GotFBMoney" || key == "UserLan") return {0, 2};
  if (key == "FirstLanDetect" || key == "IfGoReview" || key == "VolBG" || key == "VolSE" || IsStageKey(key, "BuyItem"))
    return {0, 1};
  for (int mode : GameModes::kAll) {
    if (IsStageKey(key, GameData::StarKeyPrefix(mode).c_str())) return {0, kMaxStars};
    if (IsStageKey(key, GameData::ScoreKeyPrefix(mode).c_str())) return {0, kMaxScore};
  }
  // An unknown key keeps any 32-bit value; only a wider sum passed to Set is cut.
  return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
}

// The default is clamped too: Get("LastStage", 0) on an empty store gives 1.
int32_t StoredValues::Get(const std::string& key, int32_t def) { return RangeOf(key).Clamp(Prefs::GetInt(key, def)); }

void StoredValues::Set(const std::string& key, int64_t value) { Prefs::SetInt(key, RangeOf(key).Clamp(value)); }
