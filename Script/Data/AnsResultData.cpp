#include "Script/Data/AnsResultData.h"

void AnsResultData::ResetData() {
  AnsResultData& d = Current();
  d.AnsCorrect.fill(false);
  d.CorrectCount = 0;
  d.score = 0;
}

int AnsResultData::AnswerCheck(float AnswerTime) {
  AnsResultData& d = Current();
  // Single precision throughout, truncated toward zero: 7.99 s is worth 94,
  // not 95. Each step is its own float so nothing is fused or widened.
  const float t = AnswerTime;
  int grade;
  int points;
  if (t >= 8.0f) {
    grade = 3;
    points = 100;
  } else if (t >= 5.0f) {
    float p = t * 10.0f;
    p = p + 15.0f;
    grade = 2;
    points = static_cast<int>(p);
  } else if (t >= 3.0f) {
    float p = t * 10.0f;
    p = p + 10.0f;
    grade = 2;
    points = static_cast<int>(p);
  } else if (t > 0.0f) {
    float p = t * 5.0f;
    p = p + 20.0f;
    grade = 1;
    points = static_cast<int>(p);
  } else {
    // No time left (or not a number): nothing scored.
    d.AnsScore = 0;
    return 0;
  }
  d.AnsScore = points;
  d.score += points;
  return grade;
}
