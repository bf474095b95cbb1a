// The round in progress: which of the ten questions were right, how many,
// and the running score. Quiz screens write it, the result page reads it.
#pragma once
#include <array>

class AnsResultData {
 public:
  // The running game's (Session.h). The static functions act on it.
  static AnsResultData& Current();

  std::array<bool, 10> AnsCorrect{};
  int CorrectCount = 0;
  int score = 0;
  int AnsScore = 0;

  // Start of a round. AnsScore keeps its value.
  static void ResetData();
  // A right answer with AnswerTime seconds left: returns the grade 0..3 and
  // adds the points to score (grade 0 adds nothing).
  static int AnswerCheck(float AnswerTime);
};
