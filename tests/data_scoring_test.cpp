// Points for an answer and the star and score totals.
#include <climits>
#include <cmath>
#include <limits>

#include "Script/Data/AnsResultData.h"
#include "Script/Data/CountScore.h"
#include "support/data_fixture.h"

class ScoringTest : public DataTest {};

TEST_F(ScoringTest, PointsForTheTimeLeft) {
  struct Case {
    float t;
    int grade;
    int points;
  };
  // Single precision, truncated: 7.99 * 10 + 15 is 94.9, worth 94.
  const Case cases[] = {
      {10.0f, 3, 100}, {8.0f, 3, 100}, {7.99f, 2, 94}, {6.5f, 2, 80},  {5.0f, 2, 65},   {4.99f, 2, 59},
      {3.0f, 2, 40},   {2.99f, 1, 34}, {2.0f, 1, 30},  {0.01f, 1, 20}, {1e-30f, 1, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    AnsResultData::Current().score = 500;
    EXPECT_EQ(AnsResultData::AnswerCheck(c.t), c.grade);
    EXPECT_EQ(AnsResultData::Current().AnsScore, c.points);
    EXPECT_EQ(AnsResultData::Current().score, 500 + c.points);
  }
}

TEST_F(ScoringTest, NoTimeLeftScoresNothing) {
  for (float t : {0.0f, -0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(t);
    AnsResultData::Current().score = 210;
    AnsResultData::Current().AnsScore = 30;
    EXPECT_EQ(AnsResultData::AnswerCheck(t), 0);
    EXPECT_EQ(AnsResultData::Current().AnsScore, 0);
    EXPECT_EQ(AnsResultData::Current().score, 210);
  }
}

TEST_F(ScoringTest, RoundAfterReset) {
  AnsResultData::Current().AnsCorrect.fill(true);
  AnsResultData::Current().CorrectCount = 7;
  AnsResultData::Current().score = 640;
  AnsResultData::Current().AnsScore = 77;
  AnsResultData::ResetData();
  for (bool b : AnsResultData::Current().AnsCorrect) EXPECT_FALSE(b);
  EXPECT_EQ(AnsResultData::Current().CorrectCount, 0);
  EXPECT_EQ(AnsResultData::Current().score, 0);
  EXPECT_EQ(AnsResultData::Current().AnsScore, 77);  // kept until the next scored answer

  for (float t : {10.0f, 6.5f, 2.0f}) AnsResultData::AnswerCheck(t);
  EXPECT_EQ(AnsResultData::Current().score, 210);
  EXPECT_EQ(AnsResultData::Current().AnsScore, 30);

  AnsResultData::ResetData();
  for (int i = 0; i < 10; ++i) AnsResultData::AnswerCheck(8.0f);
  EXPECT_EQ(AnsResultData::Current().score, 1000);
}

class TotalsTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Every stage, 41 included, holds 1, 2, 3 and 1 stars and a score of s * 10 + way.
    for (int s = 1; s <= 41; ++s) {
      Prefs::SetInt("M1Star" + std::to_string(s), 1);
      Prefs::SetInt("Star_Nor" + std::to_string(s), 2);
      Prefs::SetInt("M2Star" + std::to_string(s), 3);
      Prefs::SetInt("M4Star" + std::to_string(s), 1);
      Prefs::SetInt("M1Score" + std::to_string(s), s * 10 + 1);
      Prefs::SetInt("Score_Nor" + std::to_string(s), s * 10 + 2);
      Prefs::SetInt("M2Score" + std::to_string(s), s * 10 + 3);
      Prefs::SetInt("M4Score" + std::to_string(s), s * 10 + 4);
    }
  }
  static void CountAll() {
    CountScore::CountAllStar_M1();
    CountScore::CountAllStar_M2();
    CountScore::CountAllStar_NewNormal();
    CountScore::CountAllStar_M4();
  }
  // Sum of s * 10 + way over 1..n.
  static int Scores(int n, int way) { return 10 * n * (n + 1) / 2 + way * n; }
};

TEST_F(TotalsTest, SumsRunOverTheOpenStagesOnly) {
  struct Case {
    int lastStage;  // 0: never stored
    int stages;
  };
  // Stage 41's keys are never written by the game; they are read all the
  // same when every stage is passed. A damaged store stops at 41, and
  // counts stage 1 below 1 (stage 1 is always open).
  const Case cases[] = {{0, 1}, {1, 1}, {7, 7}, {40, 40}, {41, 41}, {INT_MAX, 41}, {-3, 1}, {INT_MIN, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastStage);
    if (c.lastStage)
      Prefs::SetInt("LastStage", c.lastStage);
    else
      store->DeleteKey("LastStage");
    CountAll();
    int n = c.stages;
    EXPECT_EQ(CountScore::Current().AllStar_M1, n);
    EXPECT_EQ(CountScore::Current().AllStar_NewNormal, 2 * n);
    EXPECT_EQ(CountScore::Current().AllStar_M2, 3 * n);
    EXPECT_EQ(CountScore::Current().AllStar_Mode4, n);
    EXPECT_EQ(CountScore::Current().AllScore_M1, Scores(n, 1));
    EXPECT_EQ(CountScore::Current().AllScore_NewNormal, Scores(n, 2));
    EXPECT_EQ(CountScore::Current().AllScore_M2, Scores(n, 3));
    EXPECT_EQ(CountScore::Current().AllScore_Mode4, Scores(n, 4));
  }
}

// Stored values beyond what a round can earn count as the most it can: a
// stage's best score 1000, its stars 3 (below 0, none).
TEST_F(TotalsTest, StoredValuesOutOfRangeCountAsTheNearestPossible) {
  Prefs::SetInt("LastStage", 3);
  for (int s = 1; s <= 3; ++s) Prefs::SetInt("M1Score" + std::to_string(s), INT_MAX);
  for (int s = 1; s <= 3; ++s) Prefs::SetInt("M1Star" + std::to_string(s), s == 2 ? INT_MIN : INT_MAX);
  CountScore::CountAllStar_M1();
  EXPECT_EQ(CountScore::Current().AllScore_M1, 3000);
  EXPECT_EQ(CountScore::Current().AllStar_M1, 6);
}

TEST_F(TotalsTest, OnlyTheLastOfTheFourMarksTheTotalsCurrent) {
  Prefs::SetInt("LastStage", 2);
  CountScore::CountAllStar_M1();
  CountScore::CountAllStar_M2();
  CountScore::CountAllStar_NewNormal();
  EXPECT_FALSE(GameData::Current().IfCountScore);
  CountScore::CountAllStar_M4();
  EXPECT_TRUE(GameData::Current().IfCountScore);
  EXPECT_EQ(Log::Take(), (std::vector<std::string>{"EASY總星數分數計算完成!", "HARD總星數分數計算完成!",
                                                   "Normal總星數分數計算完成!", "聽力總星數分數計算完成!"}));
}
