// The picture quiz round, driven through the headless game: intro and input
// gates, the distractor walk, answers right, wrong, late and timed out, the
// hurry effect, pause, and the hand-over to the result page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/Audio/Audio.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/Main_Game1.h"
#include "Script/UI/UI_WordReview.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

using P = Main_Game1::Process;

// Fixture for a round of the picture quiz. The order is Fresh, then HandOver, then Start: a new
// harness wipes words handed over earlier, and the scene needs them when it opens. Start stops
// during the intro; UntilQuestion then steps to the next question that takes an answer, and Card,
// FaceUp and TapCard work on the four slots, 0 to 3.
struct Game1 : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_Game1* game = nullptr;

  // A fresh run of the game (the harness resets the game-wide state); hand
  // over the round's words after this.
  void SetUp() override { Fresh(); }
  void Fresh(Harness::Setup s = {}) {
    // The old harness goes before the new one is built; assigning alone would construct the second
    // while the first still exists.
    h.reset();
    h = std::make_unique<Harness>(s);
  }

  // Ten questions w0..w9 with meanings m0..m9 and the given distractor pool.
  static void HandOver(std::vector<std::string> pool) {
    // Numbered words make the expected card of a question computable: question 1 asks for w0,
    // question 2 for w1.
    auto& q = GameData::Current().QuestionData;
    q.EnglishList.clear();
    q.UserLanList.clear();
    for (int i = 0; i < 10; ++i) {
      q.EnglishList.push_back("w" + std::to_string(i));
      q.UserLanList.push_back("m" + std::to_string(i));
    }
    q.OtherAnswerList = std::move(pool);
    // Marks the round's data as loaded, once both lists and the pool are filled.
    GameData::Current().IfLoadStageData = true;
  }

  void Start() {
    ASSERT_TRUE(h->Start("Scene_GameMode1"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    game = dynamic_cast<Main_Game1*>(h->CurrentScene()->Controller());
    ASSERT_NE(game, nullptr);
  }
  // Steps until the current question waits for its answer.
  void UntilQuestion(double limit = 8) {
    // The limit is in seconds at 60 frames each, so 8 allows 480 frames. It can be called straight
    // after an answer, because answering leaves the Question state at once and the loop cannot
    // stop on the question just answered.
    for (int i = 0; i < limit * 60 && game->MyProcess != P::Question; ++i) h->Frames(1);
    ASSERT_EQ(game->MyProcess, P::Question);
  }
  std::string Card(int slot) { return h->W("AnswerText" + std::to_string(slot))->Text(); }
  // A card's word is active just while its face is up, so this tells the two sides apart.
  bool FaceUp(int slot) { return h->W("AnswerText" + std::to_string(slot))->ActiveSelf(); }
  void TapCard(int slot) { h->Tap("AnswerBtn" + std::to_string(slot)); }
};

TEST_F(Game1, IntroCountsDownAndIgnoresEveryTap) {
  HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
  Start();
  h->Sounds();
  h->Wait(1.0);
  EXPECT_EQ(h->W("StartSatgeNum")->Text(), "Stage 1");
  for (const char* control : {"AnswerBtn0", "AnswerBtn3", "SoundBtn", "PauseBtn"}) h->Tap(control);
  EXPECT_EQ(game->MyProcess, P::Ready);
  EXPECT_FALSE(h->W("PauseView")->ActiveSelf());
  // Entrance starts 3.2 s in; the cards answer 0.4 s later.
  h->Wait(2.45);  // 3.47 s
  EXPECT_EQ(game->MyProcess, P::Ready);
  // The start frame, 1.0 s and 2.45 s make about 3.47 s, before the cards answer at 3.2 + 0.4 =
  // 3.6 s; another 0.2 s passes that point.
  h->Wait(0.2);
  EXPECT_EQ(game->MyProcess, P::Question);
  EXPECT_EQ(h->W("CountText")->Text(), "1");
  auto sounds = h->Sounds();
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_count"), 3);
  // No press sound shows that the four taps made during the countdown were dropped, not kept for
  // later.
  EXPECT_FALSE(Has(sounds, "Sound/SE/SE_Press2"));
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_Flip"));
  EXPECT_FALSE(h->W("StartShow")->ActiveSelf());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(FaceUp(i)) << i;
}

// The walk goes on from question to question: with five words the first question takes p0 to p2,
// the second p3 and p4, then starts over at p0.
TEST_F(Game1, DistractorsWalkThePoolInSlotOrderAndWrap) {
  struct Case {
    std::vector<std::string> pool;
    std::vector<std::vector<std::string>> perQuestion;  // distractors in slot order AnswerId+1, +2, +3
    std::string logged;                                 // "" for the slot-numbered skip line
  };
  const std::vector<Case> cases = {
      {{"p0", "p1", "p2", "p3", "p4"}, {{"p0", "p1", "p2"}, {"p3", "p4", "p0"}}, "選項已用完，從頭開始用"},
      // The right word in the pool is skipped once, with a log line led by the slot.
      {{"w0", "p1", "p2", "p3", "p4", "p5", "p6"}, {{"p1", "p2", "p3"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool.front());
    Fresh();
    HandOver(c.pool);
    Start();
    std::vector<std::string> log;
    for (size_t q = 0; q < c.perQuestion.size(); ++q) {
      UntilQuestion();
      // Reading the log empties it, so the lines are gathered here; the line about starting over
      // appears only with the second question.
      for (auto& l : h->Log()) log.push_back(l);
      const int id = game->AnswerId;
      EXPECT_EQ(Card(id), "w" + std::to_string(q));
      EXPECT_EQ(h->W("CorrectAnswerText")->Text(), "w" + std::to_string(q));
      // Slots are filled from the one after the answer and wrap: with the answer in slot 2, the
      // distractors go to 3, 0 and 1.
      for (int n = 1; n <= 3; ++n) EXPECT_EQ(Card((id + n) % 4), c.perQuestion[q][n - 1]) << "question " << q + 1;
      if (c.logged.empty()) {
        EXPECT_TRUE(Has(log, std::to_string((id + 1) % 4) + "選項與答案相同!選下個!w0,w0"));
      }
      TapCard(id);
    }
    if (!c.logged.empty()) {
      EXPECT_TRUE(Has(log, c.logged));
    }
  }
}

// A word a child could take for the answer never goes on a card: the
// shipped table keeps "cry" and "tired" away from "sad".
TEST_F(Game1, CardsPassOverWordsKeptApartFromTheAnswer) {
  auto& q = GameData::Current().QuestionData;
  q.LoadData(38);  // reads the table with the pool
  // The same answer for the whole round puts the rule to the test on each of the ten questions.
  q.EnglishList.assign(10, "sad");
  q.UserLanList.assign(10, "難過");
  // Without cry and tired, four usable words remain for three cards. Ten questions need thirty
  // distractors, so the walk passes the barred words several times, including the second cry.
  q.OtherAnswerList = {"cry", "happy", "tired", "angry", "cry", "shy", "bored"};
  Start();
  for (int k = 0; k < 10; ++k) {
    UntilQuestion();
    for (int slot = 0; slot < 4; ++slot)
      if (slot != game->AnswerId) {
        EXPECT_NE(Card(slot), "cry") << "question " << k + 1;
        EXPECT_NE(Card(slot), "tired") << "question " << k + 1;
        EXPECT_NE(Card(slot), "sad") << "question " << k + 1;
      }
    TapCard(game->AnswerId);
  }
}

TEST_F(Game1, QuickRightAnswerScoresAHundred) {
  HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
  Start();
  UntilQuestion();
  h->Wait(1.5);
  // A question starts with 10 s, so 8.5 s are left; the tolerance is a little more than one frame.
  EXPECT_NEAR(game->NowTime, 8.5f, 0.02f);
  h->Sounds();
  TapCard(game->AnswerId);
  EXPECT_EQ(game->MyProcess, P::wait);
  EXPECT_EQ(game->AnsResult, 3);
  // The score is booked in full at the tap; the number on screen then counts up to it, which is
  // why it is still between 0 and 100 after 0.2 s.
  EXPECT_EQ(AnsResultData::Current().score, 100);
  EXPECT_TRUE(AnsResultData::Current().AnsCorrect[0]);
  EXPECT_EQ(AnsResultData::Current().CorrectCount, 1);
  h->Wait(0.2);
  const int midway = std::stoi(h->W("GameScore")->Text());
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 100);
  h->Wait(0.2);
  EXPECT_EQ(h->W("GameScore")->Text(), "100");
  EXPECT_TRUE(h->W("AddScore")->ActiveSelf());
  EXPECT_EQ(h->W("ScoreAddNum")->Text(), "+100");
  EXPECT_GT(h->W("CorrectImage")->localScale.x, 0.9f);
  // NowCatId tells the cat's mood: 1 to 4 after a right answer, 5 to 8 after a wrong one, 9 in the
  // hurry, and 0 once the next question waits.
  EXPECT_GE(game->NowCatId, 1);
  EXPECT_LE(game->NowCatId, 4);
  // The tapped card stays up while the other three turn down.
  EXPECT_TRUE(FaceUp(game->AnswerId));
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(FaceUp((game->AnswerId + n) % 4));
  auto sounds = h->Sounds();
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_Press2"));
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_AnswerO"));
  // On to question 2, with the time back to full.
  UntilQuestion();
  EXPECT_EQ(game->QuestionProgress, 2);
  EXPECT_EQ(h->W("ProgressNum")->Text(), "2/10");
  EXPECT_EQ(game->NowCatId, 0);
}

TEST_F(Game1, RightCardAtNoTimeLeftCountsAsWrong) {
  HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
  Start();
  UntilQuestion();
  h->Sounds();
  // The time is set and the answer given with no frame between, so the timeout cannot end the
  // question first. The result is 0, distinct from the -1 of a wrong card or a timeout.
  game->NowTime = 0;
  game->AnswerCheck(game->AnswerId);
  EXPECT_EQ(game->AnsResult, 0);
  EXPECT_FALSE(AnsResultData::Current().AnsCorrect[0]);
  EXPECT_EQ(AnsResultData::Current().CorrectCount, 0);
  EXPECT_EQ(AnsResultData::Current().score, 0);
  h->Wait(0.45);
  EXPECT_GT(h->W("WrongImage")->localScale.x, 0.9f);
  EXPECT_EQ(h->W("CorrectImage")->localScale.x, 0.0f);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_AnswerX"));
  EXPECT_GE(game->NowCatId, 5);
  EXPECT_LE(game->NowCatId, 8);
}

TEST_F(Game1, WrongAnswerTurnsUpTheRightCardAndSaysIt) {
  HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
  Start();
  UntilQuestion();
  // The slot after the right one, wrapping from 3 to 0, holds a distractor.
  const int right = game->AnswerId, wrong = (right + 1) % 4;
  TapCard(wrong);
  EXPECT_EQ(game->AnsResult, -1);
  h->Wait(0.45);
  EXPECT_TRUE(FaceUp(wrong));
  EXPECT_FALSE(FaceUp(right));
  h->Wait(0.8);  // 1.25 s: tapped card down, the right one up
  EXPECT_FALSE(FaceUp(wrong));
  EXPECT_TRUE(FaceUp(right));
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_AnswerX"));
  // 0.45 + 0.8 + 1.6 = 2.85 s after the tap, so the right card has been turned back down.
  h->Wait(1.6);  // turned back 2.6 s after the tap
  EXPECT_FALSE(FaceUp(right));
}

TEST_F(Game1, TimeoutTurnsAllCardsThenShowsTheAnswer) {
  HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
  Start();
  UntilQuestion();
  h->Sounds();
  // 10 - 7.2 = 2.8 s are left.
  h->Wait(7.2);  // under 3 s left: the hurry starts, once
  EXPECT_TRUE(game->isPlayNoTime);
  EXPECT_EQ(game->NowCatId, 9);
  EXPECT_EQ(h->W("TimeBar")->image->sprite->Path(), "UI/Quiz/TimeBar2");
  h->Wait(1.0);
  // One second further into the hurry the sound must still have started just once, not once per
  // frame.
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_NoTime"), 1);
  h->Wait(2.0);  // past 10 s
  EXPECT_EQ(game->MyProcess, P::wait);
  EXPECT_EQ(game->NowTime, 0.0f);
  EXPECT_EQ(game->AnsResult, -1);
  EXPECT_EQ(h->W("TimeText")->Text(), "0.0");
  // The flag is cleared with the question; if it stayed set, the next question would not hurry,
  // which the end of this test checks.
  EXPECT_FALSE(game->isPlayNoTime);
  EXPECT_FALSE(h->W("SE_AudioPlayer")->audio->IsPlaying());  // the ticking is cut
  h->Wait(0.45);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(FaceUp(i)) << i;
  EXPECT_GT(h->W("WrongImage")->localScale.x, 0.9f);
  h->Wait(0.9);
  EXPECT_TRUE(FaceUp(game->AnswerId));
  auto sounds = h->Sounds();
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_AnswerX"));
  // The next question hurries once more.
  UntilQuestion();
  h->Sounds();
  h->Wait(7.2);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_NoTime"), 1);
}

TEST_F(Game1, TimeBarShowsThreeStagesOfTime) {
  HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
  Start();
  UntilQuestion();
  struct Mark {
    double after;
    const char* sprite;
  };
  // The waits add up: after 1.0, 4.5 and 7.5 s there are 9.0, 5.5 and 2.5 s left, one moment in
  // each stage of the bar.
  for (Mark m : {Mark{1.0, "UI/Quiz/TimeBar0"}, Mark{3.5, "UI/Quiz/TimeBar1"}, Mark{3.0, "UI/Quiz/TimeBar2"}}) {
    h->Wait(m.after);
    EXPECT_EQ(h->W("TimeBar")->image->sprite->Path(), m.sprite);
    // The fill is the share of the 10 s still left, so 5.5 s gives 0.55.
    EXPECT_NEAR(h->W("TimeBar")->image->fillAmount, game->NowTime / 10.0f, 1e-5);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", game->NowTime);
    EXPECT_EQ(h->W("TimeText")->Text(), buf);
  }
}

TEST_F(Game1, PauseOnlyWhileAQuestionWaits) {
  HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
  Start();
  UntilQuestion();
  EXPECT_EQ(h->Tap("PauseBtn"), "PauseBtn");
  EXPECT_TRUE(h->W("PauseView")->ActiveSelf());
  EXPECT_EQ(game->MyProcess, P::wait);
  const float left = game->NowTime;
  h->Wait(1.0);
  // Exact equality holds because a paused question takes nothing off its time.
  EXPECT_EQ(game->NowTime, left);
  // The panel covers the cards; called directly they are still ignored.
  game->AnswerCheck(game->AnswerId);
  game->PlayVoice();
  EXPECT_EQ(AnsResultData::Current().score, 0);
  h->Sounds();
  EXPECT_EQ(h->Tap("Pause.Resume"), "Pause.Resume");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Tap"));
  EXPECT_FALSE(h->W("PauseView")->ActiveSelf());
  EXPECT_EQ(game->MyProcess, P::Question);
  h->Wait(0.5);
  EXPECT_NEAR(game->NowTime, left - 0.5f, 0.02f);

  // During an answer display: no pause, no second answer, no voice.
  TapCard(game->AnswerId);
  h->Wait(0.1);
  // Drops the sounds of the accepted answer, so the empty list below proves that the three taps
  // after it did nothing.
  h->Sounds();
  h->Tap("PauseBtn");
  TapCard((game->AnswerId + 1) % 4);
  h->Tap("SoundBtn");
  EXPECT_FALSE(h->W("PauseView")->ActiveSelf());
  EXPECT_TRUE(AnsResultData::Current().AnsCorrect[0]);
  EXPECT_EQ(AnsResultData::Current().CorrectCount, 1);
  EXPECT_TRUE(h->Sounds().empty());
}

// A stage is left for the map, a replay of missed words for the notebook it was opened from.
TEST_F(Game1, PauseExitLeavesForTheMapOrTheNotebook) {
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "stage");
    Fresh();
    HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
    GameData::Current().IfPLayWrongWord = replay;
    Start();
    UntilQuestion();
    h->Tap("PauseBtn");
    h->Log();
    EXPECT_EQ(h->Tap("Pause.Exit"), "Pause.Exit");
    EXPECT_EQ(game->MyProcess, P::wait);
    EXPECT_TRUE(h->W("Pause.Black2")->ActiveSelf());
    h->Wait(0.55);
    const std::string target = replay ? "Scene_WrongWord" : "Scene_Menu";
    auto log = h->Log();
    // Either outcome proves that the right scene was asked for: it is open, or the log names it as
    // not found.
    EXPECT_TRUE(h->SceneName() == target || Has(log, "Scene not found: " + target)) << h->SceneName();
  }
}

TEST_F(Game1, StateReportsTheRound) {
  HandOver({"p0", "p1", "p2", "p3", "p4", "p5"});
  Start();
  UntilQuestion();
  // The driver's report gives the process by name and counts questions from 1.
  auto s = h->Cmd("state")["Screen"];
  EXPECT_EQ(s["class"], "Main_Game1");
  EXPECT_EQ(s["MyProcess"], "Question");
  EXPECT_EQ(s["QuestionProgress"], 1);
  EXPECT_EQ(s["AnswerId"], game->AnswerId);
}

// From the loading screen's hand-over to the result page's exit, answering
// from the script driver's state like a player who misses question 4.
TEST_F(Game1, WholeRoundThroughTheScriptDriver) {
  Prefs::SetInt("LastStage", 1);
  // Starts through the driver, not through Start, so game stays null and the test reads the round
  // from the reported state.
  h->Cmd("start Scene_Loading");
  for (int i = 0; i < 600 && h->SceneName() != "Scene_GameMode1"; ++i) h->Frames(1);
  ASSERT_EQ(h->SceneName(), "Scene_GameMode1");
  ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
  std::string missed;
  for (int q = 0; q < 10; ++q) {
    nlohmann::json s;
    // Polls for up to about 10 s of game time, which covers the intro and the display after an
    // answer.
    for (int i = 0; i < 100; ++i) {
      s = h->Cmd("state");
      if (s["Screen"]["MyProcess"] == "Question") break;
      h->Cmd("wait 0.1");
    }
    ASSERT_EQ(s["Screen"]["MyProcess"], "Question");
    const int id = s["Screen"]["AnswerId"];
    // Index 3 is question 4. Its word is kept for the notebook check, and the tap below goes two
    // slots past the right card.
    if (q == 3) missed = s["QuestionData"]["EnglishList"][3];
    h->Cmd("tap AnswerBtn" + std::to_string(q == 3 ? (id + 2) % 4 : id));
  }
  nlohmann::json s;
  for (int i = 0; i < 200; ++i) {
    s = h->Cmd("state");
    // While there is no result page, the lookup yields null, which does not equal "Result", and
    // the polling goes on.
    if (s["Screen"]["ResultPage"]["MyProcess"] == "Result") break;
    h->Cmd("wait 0.1");
  }
  ASSERT_EQ(s["Screen"]["ResultPage"]["MyProcess"], "Result");
  // Score and stars are read while the result page is open, to compare with what is stored after
  // leaving it.
  const int score = s["AnsResultData"]["score"];
  const int stars = s["Screen"]["ResultPage"]["result_star"];
  EXPECT_EQ(s["AnsResultData"]["CorrectCount"], 9);
  EXPECT_EQ(h->Tap("ButToReview"), "ButToReview");
  EXPECT_EQ(h->Tap("ReviewExit"), "ReviewExit");
  h->Cmd("wait 1");
  EXPECT_NE(h->SceneName(), "Scene_GameMode1");
  auto prefs = h->Cmd("prefs")["prefs"];
  EXPECT_EQ(prefs["M1Score1"], score);
  EXPECT_EQ(prefs["M1Star1"], stars);
  EXPECT_EQ(prefs["LastStage"], stars > 0 ? 2 : 1);
  // A tenth of the score, plus 100 coins if at least one star was won: a score of 850 with a star
  // would give 85 + 100 = 185.
  EXPECT_EQ(prefs["Money"], score / 10 + (stars > 0 ? 100 : 0));
  EXPECT_EQ(prefs["PlayTimes"], 2);
  std::ifstream notebook(h->DataDir() + "/" + WrongWordData::kFileName);
  std::stringstream text;
  text << notebook.rdbuf();
  // The quotes make the match cover the whole word, so a longer word that contains it does not
  // count.
  EXPECT_NE(text.str().find("\"" + missed + "\""), std::string::npos) << text.str();
}

}  // namespace
