// The listening round, driven through the headless game: the two random
// distractors, which picture goes on which card, marks over the tapped card,
// the slide of the right card after a miss, timeouts, the hurry effect, input
// gates and the hand-over to the result page.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Engine/Audio/Audio.h"
#include "Engine/Res/Resources.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Main/Main_Game3.h"
#include "Script/UI/UI_WordReview.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

using P = Main_Game3::Process;

// Words that have pictures, so the cards show which word they carry.
const std::vector<std::string> kWords = {"pig", "fish", "rabbit", "cat", "frog", "duck", "ant", "bee", "cow", "dog"};
// "pig" and "cat" are also round words, so on questions 1 and 4 a draw can land on the right word
// and has to be replaced.
const std::vector<std::string> kPool = {"lion", "bear", "owl", "seal", "fly", "bat", "pig", "cat"};

// The tests run Fresh, HandOver, Start and UntilQuestion in that order. Fresh gives a new harness,
// HandOver puts the round into GameData, and Start opens the scene and takes game from its
// controller. After another Fresh, game belongs to the harness that is gone, so Start must run
// again before it is used.
struct Game3 : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_Game3* game = nullptr;

  void SetUp() override { Fresh(); }
  // The reset comes first so that the old harness is destroyed before the new one is built; a
  // plain assignment would have both alive for a moment.
  void Fresh(Harness::Setup s = {}) {
    h.reset();
    h = std::make_unique<Harness>(s);
  }

  // Words repeat by index modulo their count, so {"w"} makes ten questions on "w" while kWords
  // gives each of its ten once. The list must not be empty. GameMode is left as it stands.
  static void HandOver(std::vector<std::string> words, std::vector<std::string> pool) {
    auto& q = GameData::Current().QuestionData;
    q.EnglishList.clear();
    q.UserLanList.clear();
    for (int i = 0; i < 10; ++i) {
      q.EnglishList.push_back(words[i % words.size()]);
      q.UserLanList.push_back("m" + std::to_string(i));
    }
    q.OtherAnswerList = std::move(pool);
    GameData::Current().IfLoadStageData = true;
  }

  void Start() {
    ASSERT_TRUE(h->Start("Scene_GameMode3"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    game = dynamic_cast<Main_Game3*>(h->CurrentScene()->Controller());
    ASSERT_NE(game, nullptr);
  }
  // The limit is in seconds at 60 frames each, so 8 allows 480 frames. It returns at once when a
  // question is already waiting, so a loop over questions has to answer the current one before
  // calling it again.
  void UntilQuestion(double limit = 8) {
    for (int i = 0; i < limit * 60 && game->MyProcess != P::Question; ++i) h->Frames(1);
    ASSERT_EQ(game->MyProcess, P::Question);
  }
  // The first card has no number in its name: slots 0, 1 and 2 are Q_Area, Q_Area2 and Q_Area3.
  static std::string CardName(int slot) { return slot == 0 ? "Q_Area" : "Q_Area" + std::to_string(slot + 1); }
  // The labels on the screen now that read `text`.
  std::vector<std::string> ShownWith(const std::string& text) {
    std::vector<std::string> out;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(Widget*)> walk = [&](Widget* w) {
      // ActiveSelf and the alpha tell only about the widget itself. Returning here skips its
      // children too, so a label under a hidden parent is not counted.
      if (!w->ActiveSelf() || w->color.a < 0.05f) return;
      const Vec3 s = w->localScale;
      // The size of the scale counts, not its sign, so a mirrored widget is still shown while one
      // shrunk to nothing or turned edge-on is not.
      if (std::abs(s.x) < 0.05f || std::abs(s.y) < 0.05f) return;
      if (w->text && w->text->text == text) out.push_back(w->name);
      for (auto& c : w->Children()) walk(c.get());
    };
    walk(h->CurrentScene()->Root());
    return out;
  }
  std::string Picture(int slot) {
    Widget* pic = h->W(slot == 0 ? "Q_Pic" : "Q_Pic" + std::to_string(slot + 1));
    // A card without a picture gives an empty string, so the comparison fails with a readable
    // message and no null pointer is followed.
    return pic->image && pic->image->sprite ? pic->image->sprite->Path() : "";
  }
  Vec3 Mark(int slot) { return slot == 0 ? game->OX_POstion1 : slot == 1 ? game->OX_POstion2 : game->OX_POstion3; }
  void TapCard(int slot) { h->Tap("AnswerBtn" + std::to_string(slot)); }
  // Compares x and y to within half a unit; z is ignored.
  static void ExpectAt(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 0.5f);
    EXPECT_NEAR(got.y, want.y, 0.5f);
  }
};

TEST_F(Game3, OpenedWithoutTheLoadingScreenLoadsAListeningStage) {
  // No HandOver here: the scene finds no stage handed to it and has to load one itself. Mode 1 is
  // set so that the change to 4 can be seen. The log line expected below says that there is no
  // stage data and the first stage is taken.
  GameData::Current().GameMode = 1;
  Start();
  EXPECT_EQ(GameData::Current().GameMode, 4);
  EXPECT_TRUE(Has(h->Log(), "無關卡資料,預設為第一關"));
  EXPECT_EQ(GameData::Current().QuestionData.EnglishList.size(), 10u);
  EXPECT_GT(game->OtherAnswerCount, 2);
  EXPECT_EQ(h->W("ProgressNum")->Text(), "1/10");
  EXPECT_EQ(h->W("FinalAnswerEngText")->Text(), GameData::Current().QuestionData.EnglishList[0]);
}

TEST_F(Game3, IntroIgnoresTapsAndTheSoundButtonComesWithTheQuestion) {
  HandOver(kWords, kPool);
  Start();
  h->Wait(1.0);
  EXPECT_NEAR(h->W("StartShow")->localPosition.y, 68, 0.5f);
  for (const char* control : {"AnswerBtn0", "AnswerBtn2", "PauseBtn"}) h->Tap(control);
  // Called directly, since the sound button is still hidden and cannot be tapped.
  game->PlayVoice();
  EXPECT_EQ(game->MyProcess, P::Ready);
  EXPECT_FALSE(h->W("PauseView")->ActiveSelf());
  EXPECT_FALSE(h->W("Btn_Voice")->ActiveSelf());
  // With the second already waited this is about 3.45 s, just before the intro ends; the 0.2 s
  // that follow carry it over the end.
  h->Wait(2.45);
  EXPECT_EQ(game->MyProcess, P::Ready);
  h->Wait(0.2);
  EXPECT_EQ(game->MyProcess, P::Question);
  EXPECT_TRUE(h->W("Btn_Voice")->ActiveSelf());
  EXPECT_EQ(AnsResultData::Current().score, 0);
  h->Wait(0.5);
  ExpectAt(h->W("Q_Area")->Position(), game->PicTo);
  ExpectAt(h->W("Q_Area2")->Position(), game->PicTo2);
  ExpectAt(h->W("Q_Area3")->Position(), game->PicTo3);
  h->Sounds();
  EXPECT_EQ(h->Tap("Btn_Voice"), "Btn_Voice");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/Voice/pig"));
}

TEST_F(Game3, CardsCarryTheWordAndTwoDifferentDistractors) {
  std::set<int> slots;
  for (unsigned seed : {1u, 2u}) {  // two rounds, so every slot comes up
    Harness::Setup setup;
    // A fixed seed makes the draws repeatable. A change in how many random numbers the game takes,
    // or in what order, can change which slots come up and so the count checked at the end.
    setup.seed = seed;
    Fresh(setup);
    HandOver(kWords, kPool);
    Start();
    for (int q = 0; q < 10; ++q) {
      UntilQuestion();
      const std::string w = kWords[q];
      const int id = game->AnswerId;
      slots.insert(id);
      EXPECT_NE(game->OtherAnswer1, w);
      EXPECT_NE(game->OtherAnswer2, w);
      EXPECT_NE(game->OtherAnswer1, game->OtherAnswer2);
      EXPECT_EQ(h->W("CorrectAnswerText")->Text(), w);
      EXPECT_EQ(h->W("AnswerText" + std::to_string(id))->Text(), w);
      // Right word in its slot; the first distractor in the middle unless the
      // right word is there, the second in the remaining slot.
      const std::string o1 = "LoadImage/word/" + game->OtherAnswer1, o2 = "LoadImage/word/" + game->OtherAnswer2;
      // Indexed by the right slot, then by the card. With the answer in slot 2, card 0 has the
      // second distractor, card 1 the first and card 2 the word.
      const std::vector<std::vector<std::string>> byId = {
          {"LoadImage/word/" + w, o1, o2}, {o1, "LoadImage/word/" + w, o2}, {o2, o1, "LoadImage/word/" + w}};
      for (int s = 0; s < 3; ++s) EXPECT_EQ(Picture(s), byId[id][s]) << "question " << q + 1 << " card " << s;
      TapCard(id);
    }
  }
  EXPECT_EQ(slots.size(), 3u);  // every slot was the right one at least once
}

TEST_F(Game3, FirstDrawOnTheRightWordTakesTheNextOrTheFirst) {
  struct Case {
    std::vector<std::string> pool;
    // The last entry in both pools. In {"a", "w", "b", "w"} draw 1 moves on to "b", while draw 3
    // starts over at "a" and index 3 is not kept. So d + 1 below stays inside the pool as long as
    // the check on d holds.
    int neverDrawn;  // the right word's index, replaced at once
  };
  // "w" is every question's word.
  for (const Case& c : {Case{{"a", "w", "b", "w"}, 3}, Case{{"a", "b", "w"}, 2}}) {
    SCOPED_TRACE(c.pool.size());
    Fresh();
    HandOver({"w"}, c.pool);
    Start();
    for (int q = 0; q < 10; ++q) {
      UntilQuestion();
      const int d = game->WrongDataId;
      EXPECT_NE(d, c.neverDrawn);
      // A draw on the word moves one entry on; a draw on the last entry starts
      // over.
      EXPECT_EQ(game->OtherAnswer1, c.pool[d] == "w" ? c.pool[d + 1] : c.pool[d]);
      EXPECT_NE(game->OtherAnswer2, "w");
      EXPECT_NE(game->OtherAnswer2, game->OtherAnswer1);
      TapCard(game->AnswerId);
    }
  }
}

// Neither card beside the heard word shows one a child could take for it:
// the shipped table keeps "cry" and "tired" away from "sad".
TEST_F(Game3, PicturesPassOverWordsKeptApartFromTheAnswer) {
  GameData::Current().GameMode = 4;
  auto& q = GameData::Current().QuestionData;
  // This must come before HandOver, which then puts its own words and pool in place of the loaded
  // ones and leaves the table of words kept apart as it was read.
  q.LoadData(38);  // reads the table with the pool
  // Four of the seven entries are "cry" or "tired", so draws often meet a forbidden word; only
  // "happy", "angry" and "shy" may be shown.
  HandOver({"sad"}, {"cry", "tired", "happy", "cry", "tired", "angry", "shy"});
  Start();
  for (int k = 0; k < 10; ++k) {
    UntilQuestion();
    for (const std::string& shown : {game->OtherAnswer1, game->OtherAnswer2}) {
      EXPECT_NE(shown, "cry") << "question " << k + 1;
      EXPECT_NE(shown, "tired") << "question " << k + 1;
      EXPECT_NE(shown, "sad") << "question " << k + 1;
    }
    EXPECT_NE(game->OtherAnswer1, game->OtherAnswer2);
    TapCard(game->AnswerId);
  }
}

TEST_F(Game3, QuickRightAnswerMarksTheTappedCardAndShowsTheWord) {
  HandOver(kWords, kPool);
  Start();
  UntilQuestion();
  h->Wait(1.5);
  // A question starts with ten seconds, so 1.5 s of waiting leaves 8.5, quick enough for the full
  // 100 points.
  EXPECT_NEAR(game->NowTime, 8.5f, 0.02f);
  h->Sounds();
  const int id = game->AnswerId;
  TapCard(id);
  EXPECT_EQ(game->selectId, id);
  EXPECT_EQ(game->AnsResult, 3);
  EXPECT_EQ(AnsResultData::Current().score, 100);
  EXPECT_TRUE(AnsResultData::Current().AnsCorrect[0]);
  ExpectAt(h->W("CorrectImage")->Position(), Mark(id));
  // The score counts up: after 0.2 s it is between 0 and 100, and by 0.45 s it has arrived.
  h->Wait(0.2);
  const int midway = std::stoi(h->W("GameScore")->Text());
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 100);
  h->Wait(0.25);
  EXPECT_EQ(h->W("GameScore")->Text(), "100");
  EXPECT_EQ(h->W("ScoreAddNum")->Text(), "+100");
  EXPECT_TRUE(h->W("AddScore")->ActiveSelf());
  EXPECT_GT(h->W("CorrectImage")->localScale.x, 0.9f);
  EXPECT_NEAR(h->W("FinalAnswer")->localScale.x, 1.0f, 0.05f);
  EXPECT_EQ(h->W("FinalAnswerEngText")->Text(), "pig");
  EXPECT_EQ(h->W("Question")->Text(), "m0");
  // Nothing moves after a right answer.
  for (int s = 0; s < 3; ++s) EXPECT_NEAR(h->W(CardName(s))->localScale.x, 1.0f, 0.01f);
  auto sounds = h->Sounds();
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_Press2"));
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_AnswerO"));
  UntilQuestion();
  EXPECT_EQ(game->QuestionProgress, 2);
  EXPECT_EQ(h->W("FinalAnswer")->localScale.x, 0.0f);
}

TEST_F(Game3, RightCardAtNoTimeLeftCountsAsWrong) {
  HandOver(kWords, kPool);
  Start();
  UntilQuestion();
  // The clock is emptied and the answer given with no frame between them, so the timeout cannot
  // end the question first. The result is 0 here, while a wrong card or a timeout gives -1.
  game->NowTime = 0;
  game->AnswerCheck(game->AnswerId);
  EXPECT_EQ(game->AnsResult, 0);
  EXPECT_FALSE(AnsResultData::Current().AnsCorrect[0]);
  EXPECT_EQ(AnsResultData::Current().score, 0);
  h->Wait(0.35);
  EXPECT_GT(h->W("WrongImage")->localScale.x, 0.9f);
  EXPECT_EQ(h->W("CorrectImage")->localScale.x, 0.0f);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_AnswerX"));
}

TEST_F(Game3, MissSlidesTheRightCardToTheMiddle) {
  HandOver(kWords, kPool);
  Start();
  UntilQuestion();
  // The next slot round the row, so a right card in slot 2 makes slot 0 the wrong one.
  const int right = game->AnswerId, wrong = (right + 1) % 3;
  TapCard(wrong);
  EXPECT_EQ(game->AnsResult, -1);
  ExpectAt(h->W("WrongImage")->Position(), Mark(wrong));
  h->Wait(1.2);  // mark gone, right card in the middle, the others shrunk
  ExpectAt(h->W(CardName(right))->Position(), game->PicTo2);
  for (int n = 1; n <= 2; ++n) EXPECT_EQ(h->W(CardName((right + n) % 3))->localScale.x, 0.0f);
  EXPECT_EQ(h->W("WrongImage")->localScale.x, 0.0f);
  // The card's own label and CorrectAnswerText hold the same word, so both must be hidden by now
  // for the list to have a single name.
  EXPECT_EQ(ShownWith("pig"), std::vector<std::string>{"FinalAnswerEngText"});  // the word, once
  EXPECT_GE(game->NowCatId, 5);
  EXPECT_LE(game->NowCatId, 8);
  h->Wait(1.3);  // the card turn at the end hides the label again
  EXPECT_FALSE(h->W("AnswerText" + std::to_string(right))->ActiveSelf());
  UntilQuestion();
  for (int s = 0; s < 3; ++s) EXPECT_NEAR(h->W(CardName(s))->localScale.x, 1.0f, 0.01f);
}

TEST_F(Game3, TimeoutPressesAndMarksWhereTheMarkLastStood) {
  HandOver(kWords, kPool);
  Start();
  UntilQuestion();
  // A miss on question 1 leaves the wrong mark over that card.
  const int wrong = (game->AnswerId + 2) % 3;
  TapCard(wrong);
  UntilQuestion();
  h->Sounds();
  // Leaves 2.8 of the ten seconds, inside the last three where the hurry effect runs. The next 3 s
  // go past the end of the time.
  h->Wait(7.2);
  EXPECT_TRUE(game->isPlayNoTime);
  EXPECT_EQ(game->NowCatId, 9);
  EXPECT_EQ(h->W("TimeBar")->image->sprite->Path(), "UI/Quiz/TimeBar2");
  h->Wait(3.0);
  EXPECT_EQ(game->MyProcess, P::wait);
  EXPECT_EQ(game->selectId, -1);
  EXPECT_EQ(game->AnsResult, -1);
  EXPECT_EQ(h->W("TimeText")->Text(), "0.0");
  EXPECT_FALSE(game->isPlayNoTime);
  EXPECT_FALSE(h->W("SE_AudioPlayer")->audio->IsPlaying());
  auto sounds = h->Sounds();
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_NoTime"), 1);
  EXPECT_TRUE(Has(sounds, "Sound/SE/SE_Press2"));
  // No card was tapped on this question, so the mark is not moved and still stands over the card
  // missed on question 1.
  ExpectAt(h->W("WrongImage")->Position(), Mark(wrong));
  h->Wait(1.2);
  const int right = game->AnswerId;
  ExpectAt(h->W(CardName(right))->Position(), game->PicTo2);
  // This is question 2, so the word is read from the hidden CorrectAnswerText; finding just one
  // label also shows that this one is not on the screen.
  EXPECT_EQ(ShownWith(h->W("CorrectAnswerText")->Text()), std::vector<std::string>{"FinalAnswerEngText"});
}

TEST_F(Game3, PicturesSwayWhileAQuestionWaits) {
  HandOver(kWords, kPool);
  Start();
  UntilQuestion();
  Widget* pic = h->W("Pic1");
  const float a = pic->localEuler.z;
  h->Wait(0.4);
  EXPECT_NE(pic->localEuler.z, a);
  TapCard((game->AnswerId + 1) % 3);
  h->Wait(1.0);  // a miss stills them
  // Both are needed: the picture must stand upright, and no tween may be left that would tilt it
  // again.
  EXPECT_NEAR(pic->localEuler.z, 0.0f, 0.01f);
  EXPECT_FALSE(Tween::IsRunning(pic));
}

TEST_F(Game3, PauseOnlyWhileAQuestionWaits) {
  HandOver(kWords, kPool);
  Start();
  UntilQuestion();
  EXPECT_EQ(h->Tap("PauseBtn"), "PauseBtn");
  EXPECT_TRUE(h->W("PauseView")->ActiveSelf());
  const float left = game->NowTime;
  h->Wait(1.0);
  EXPECT_EQ(game->NowTime, left);
  // Answer and voice are called directly, past the pause view, so it is the methods themselves
  // that must refuse while paused. A right answer let through would show in the score.
  game->AnswerCheck(game->AnswerId);
  h->Sounds();
  game->PlayVoice();
  EXPECT_TRUE(h->Sounds().empty());
  EXPECT_EQ(AnsResultData::Current().score, 0);
  EXPECT_EQ(h->Tap("Pause.Resume"), "Pause.Resume");
  EXPECT_EQ(game->MyProcess, P::Question);
  TapCard(game->AnswerId);
  h->Wait(0.1);
  // Drops the sounds of the accepted answer, so the empty list below speaks only for the three
  // refused inputs.
  h->Sounds();
  h->Tap("PauseBtn");
  TapCard((game->AnswerId + 1) % 3);
  game->PlayVoice();
  EXPECT_FALSE(h->W("PauseView")->ActiveSelf());
  EXPECT_EQ(AnsResultData::Current().CorrectCount, 1);
  EXPECT_TRUE(h->Sounds().empty());
  // The sound button leaves with the cards.
  for (int f = 0; f < 240 && h->W("Btn_Voice")->ActiveSelf(); ++f) h->Frames(1);
  EXPECT_EQ(game->MyProcess, P::wait);
}

TEST_F(Game3, NarrowScreensBringTheCardsCloser) {
  Harness::Setup setup;
  setup.width = 960;
  Fresh(setup);
  HandOver(kWords, kPool);
  Start();
  UntilQuestion();
  h->Wait(0.5);
  ExpectAt(h->W("Q_Area")->Position(), {-290, -70, 0});
  ExpectAt(h->W("Q_Area3")->Position(), {290, -70, 0});
  EXPECT_NEAR(h->W("QAreaAll")->localScale.x, 0.9f, 1e-5);
  TapCard(2);
  // The card tapped is fixed and the right slot is random, so either mark may appear; both belong
  // at the same spot, 120 units above the card's centre.
  ExpectAt((game->AnswerId == 2 ? h->W("CorrectImage") : h->W("WrongImage"))->Position(), {290, 50, 0});
}

}  // namespace
