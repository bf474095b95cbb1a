#include "Script/Data/CountScore.h"

#include <climits>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/StoredValues.h"

namespace {

int Saturate(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Sums the keys of stages 1.."LastStage". "LastStage" is read again before
// every stage; a damaged store holding a huge value stops at the stage after
// the last one (41), the highest value the game ever writes.
void Sum(const std::string& starPrefix, const std::string& scorePrefix, int& stars, int& scores) {
  stars = 0;
  scores = 0;
  long long starSum = 0, scoreSum = 0;
  const int limit = GameData::MaxStage + 1;
  for (int s = 1; s <= StoredValues::LastStage() && s <= limit; ++s) {
    starSum += StoredValues::Get(starPrefix + std::to_string(s), 0);
    scoreSum += StoredValues::Get(scorePrefix + std::to_string(s), 0);
  }
  stars = Saturate(starSum);
  scores = Saturate(scoreSum);
}

}  // namespace

void CountScore::CountAllStar_M1() {
  Sum("M1Star", "M1Score", Current().AllStar_M1, Current().AllScore_M1);
  Log::Write("EASY總星數分數計算完成!");
}

void CountScore::CountAllStar_M2() {
  Sum("M2Star", "M2Score", Current().AllStar_M2, Current().AllScore_M2);
  Log::Write("HARD總星數分數計算完成!");
}

void CountScore::CountAllStar_NewNormal() {
  Sum("Star_Nor", "Score_Nor", Current().AllStar_NewNormal, Current().AllScore_NewNormal);
  Log::Write("Normal總星數分數計算完成!");
}

void CountScore::CountAllStar_M4() {
  Sum("M4Star", "M4Score", Current().AllStar_Mode4, Current().AllScore_Mode4);
  Log::Write("聽力總星數分數計算完成!");
  GameData::Current().IfCountScore = true;
}
