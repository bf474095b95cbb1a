// The result page at the end of a picture quiz round: stars, stored bests,
// the next stage, coins, the notebook, the review page and its offers.
// Each case hands the page a finished round directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "Engine/Device/Device.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/GameData.h"
#include "Script/Data/PlayHistory.h"
#include "Script/Data/WrongWordData.h"
#include "Script/Main/Main_Game1.h"
#include "Script/Main/Main_Menu.h"
#include "Script/UI/UI_GameSetting.h"
#include "Script/UI/UI_ResultPage.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

// Hands made-up finished rounds to the result page and checks what it shows, stores and pays. A
// Round goes to Finish, which opens the picture quiz, halts it, writes the round into GameData and
// AnsResultData and calls the page's Show. Stars, stored bests and the coin amount can be checked
// right after that; Present then steps frames until the page's process is Result, from where the
// review page opens. Prefs and the notebook are static state, so a test seeds them after its
// harness is built and before Finish. Reading Sounds or Log also empties them, so a read covers
// what happened since the last one.
struct Round {
  int score = 0;
  // Right answers come first: 7 makes w0 to w6 right and w7 to w9 missed.
  int correct = 0;
  int stage = 1;
  // Decides the Prefs keys and the pay: mode 1 keeps stage 3 under M1Score3, mode 22 keeps stage
  // 12 under Score_Nor12.
  int mode = 1;
  bool replay = false;
};

struct Result : ::testing::Test {
  std::unique_ptr<Harness> h;
  // Points into the scene held by h. Finish sets it again, so after Fresh it must not be read
  // until the next Finish.
  UI_ResultPage* page = nullptr;

  void SetUp() override { Fresh(); }
  void Fresh() {
    // The old harness goes first; assigning straight away would build the new one while the old
    // one still exists.
    h.reset();
    h = std::make_unique<Harness>(Harness::Setup::WithLinks());
    Device::SetToday({2026, 12, 23});
  }
  // Starts the quiz scene, stops its round, and hands the page a finished round.
  void Finish(const Round& r) {
    ASSERT_TRUE(h->Start("Scene_GameMode1"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    auto* game = dynamic_cast<Main_Game1*>(h->CurrentScene()->Controller());
    ASSERT_NE(game, nullptr);
    // With its sequences stopped and its process at wait, the quiz does not play on behind the
    // result page.
    game->StopAllSequences();
    game->MyProcess = Main_Game1::Process::wait;
    page = h->W("ResultPageObj")->Get<UI_ResultPage>();
    ASSERT_NE(page, nullptr);
    auto& q = GameData::Current().QuestionData;
    // Opening the scene loads a stage into these same lists, so the round's words can go in only
    // after Start. Index i means the same word in both lists and in AnsCorrect.
    q.EnglishList.clear();
    q.UserLanList.clear();
    for (int i = 0; i < 10; ++i) {
      q.EnglishList.push_back("w" + std::to_string(i));
      q.UserLanList.push_back("m" + std::to_string(i));
    }
    for (int i = 0; i < 10; ++i) AnsResultData::Current().AnsCorrect[i] = i < r.correct;
    AnsResultData::Current().CorrectCount = r.correct;
    AnsResultData::Current().score = r.score;
    GameData::Current().CurStage = r.stage;
    GameData::Current().CurMap = GameData::MapOfStage(r.stage);
    GameData::Current().GameMode = r.mode;
    GameData::Current().IfPLayWrongWord = r.replay;
    // Both records are emptied here, so a test's first read begins at Show.
    h->Sounds();
    h->Log();
    page->Show();
  }
  // Runs the presentation and the coin award through.
  void Present() {
    // Ends as soon as Result is reached, after 480 frames at most; the assertion below tells
    // arrival from running out of frames. A page already at Result is given no frame.
    for (int i = 0; i < 8 * 60 && page->MyProcess != UI_ResultPage::Process::Result; ++i) h->Frames(1);
    ASSERT_EQ(page->MyProcess, UI_ResultPage::Process::Result);
  }
};

TEST_F(Result, StarsFromScoreAndRightAnswers) {
  struct Case {
    int score, correct, stars;
    bool clearNormal, star3;
  };
  // The cases sit on both sides of the limits. With ten right, 850 gives three stars and 849 two;
  // with six right, 550 gives one and 549 none. 900 with nine right stays at two, so points alone
  // do not earn the third star. 849 with ten right is also the one passed round that plays neither
  // the ClearNormal nor the Star3 sound.
  for (Case c : {Case{850, 10, 3, false, true}, Case{849, 10, 2, false, false}, Case{900, 9, 2, true, false},
                 Case{700, 7, 2, true, false}, Case{550, 6, 1, true, false}, Case{549, 6, 0, false, false}}) {
    SCOPED_TRACE(std::to_string(c.score) + " with " + std::to_string(c.correct) + " right");
    Fresh();
    Finish({c.score, c.correct, 3});
    EXPECT_EQ(page->result_star, c.stars);
    EXPECT_EQ(page->result_CorrectRate, c.correct * 10);
    Present();
    // Kept in a variable because the five checks below need the same list, and a second read would
    // come back without these sounds.
    auto sounds = h->Sounds();
    EXPECT_EQ(Has(sounds, "Sound/SE/SE_ClearNormal"), c.clearNormal);
    EXPECT_EQ(Has(sounds, "Sound/SE/SE_Star3"), c.star3);
    EXPECT_EQ(Has(sounds, "Sound/BG/MU_Result_Win"), c.stars == 3);
    EXPECT_EQ(Has(sounds, "Sound/SE/SE_FailHit"), c.stars == 0);
    EXPECT_EQ(Has(sounds, "Sound/BG/MU_Result_Lose"), c.stars == 0);
    // A star counts as shown above half size: with two stars, Star1 and Star2 must be larger than
    // 0.5 and Star3 must not.
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(h->W("Star" + std::to_string(s))->localScale.x > 0.5f, s <= c.stars) << s;
    EXPECT_EQ(h->W("CorrectRateNumber")->Text(), std::to_string(c.correct * 10) + "%");
    EXPECT_EQ(h->W("CurrentScore")->Text(), std::to_string(c.score));
    EXPECT_EQ(h->W("StageNumber")->Text(), "Stage 3");
    // The cat's last pose: 3 after three stars, 2 after two, 1 after one, 4 failed.
    const int pose = c.stars == 0 ? 4 : c.stars;
    for (int p = 0; p < 5; ++p) EXPECT_EQ(h->W("ResultCats" + std::to_string(p))->ActiveSelf(), p == pose) << p;
    EXPECT_EQ(h->W("FailedWord")->ActiveSelf(), c.stars == 0);
  }
}

TEST_F(Result, FailedFirstRoundStillKeepsItsBest) {
  Prefs::SetInt("LastStage", 3);
  // Values other than 0, so that finding 0 after the round proves the page cleared them.
  GameData::Current().TempOldStageStar = 5;
  GameData::Current().TempNewStageStar = 6;
  Finish({540, 5, 3});
  EXPECT_EQ(page->result_star, 0);
  EXPECT_TRUE(page->NewScore);
  // The score is kept even for a round without stars, while the star key is not created at all and
  // LastStage does not move.
  EXPECT_EQ(Prefs::GetInt("M1Score3"), 540);
  EXPECT_FALSE(Prefs::HasKey("M1Star3"));
  EXPECT_EQ(Prefs::GetInt("LastStage"), 3);
  EXPECT_FALSE(GameData::Current().ifPassStage);
  EXPECT_EQ(GameData::Current().TempOldStageStar, 0);
  EXPECT_EQ(GameData::Current().TempNewStageStar, 0);
  Present();
  EXPECT_TRUE(h->W("NewScoreIcon")->ActiveSelf());
  // A tenth of the score: 540 pays 54. No stage was passed, so nothing is added.
  EXPECT_EQ(page->CurGetMoney, 54);
  EXPECT_EQ(Prefs::GetInt("Money"), 54);
}

TEST_F(Result, BestsAreOnlyRaisedAndTheNextStageOpens) {
  struct Case {
    int stage, lastStage, score, mode;
    int lastStageAfter;
    bool passed;
    int coins;
    const char *scoreKey, *starKey;
  };
  // A tenth of the score is the base pay, mode 2 doubles it, and passing the newest stage adds
  // 100: 870 on stage 7 of 7 gives 87 + 100 = 187, but 87 on stage 5 when stage 8 is already open.
  // Mode 22 follows the same sum, 72 + 100 = 172. Stage 40 still raises LastStage to 41, yet does
  // not count as passed, so 900 in mode 2 gives 90 * 2 = 180 without the extra 100.
  for (Case c : {Case{7, 7, 870, 1, 8, true, 187, "M1Score7", "M1Star7"},
                 Case{5, 8, 870, 1, 8, false, 87, "M1Score5", "M1Star5"},
                 Case{40, 40, 900, 2, 41, false, 180, "M2Score40", "M2Star40"},
                 Case{12, 12, 720, 22, 13, true, 172, "Score_Nor12", "Star_Nor12"},
                 Case{9, 20, 600, 4, 20, false, 60, "M4Score9", "M4Star9"}}) {
    SCOPED_TRACE(c.scoreKey);
    Fresh();
    // Seeded between Fresh and Finish, because Show already compares the round with what is
    // stored.
    Prefs::SetInt("LastStage", c.lastStage);
    Finish({c.score, 10, c.stage, c.mode});
    EXPECT_EQ(Prefs::GetInt(c.scoreKey), c.score);
    EXPECT_EQ(Prefs::GetInt(c.starKey), page->result_star);
    EXPECT_EQ(Prefs::GetInt("LastStage"), c.lastStageAfter);
    EXPECT_EQ(GameData::Current().ifPassStage, c.passed);
    EXPECT_TRUE(GameData::Current().ifGetNewStar);
    EXPECT_EQ(page->CurGetMoney, c.coins);
  }
  // A lower score and fewer stars store nothing and show no badge.
  Fresh();
  Prefs::SetInt("M1Score2", 950);
  Prefs::SetInt("M1Star2", 3);
  Finish({760, 8, 2});
  EXPECT_FALSE(page->NewScore);
  EXPECT_FALSE(GameData::Current().ifGetNewStar);
  EXPECT_EQ(Prefs::GetInt("M1Score2"), 950);
  EXPECT_EQ(Prefs::GetInt("M1Star2"), 3);
  Present();
  EXPECT_FALSE(h->W("NewScoreIcon")->ActiveSelf());
}

TEST_F(Result, ReplayStoresNothingPaysHalfAndFillsTheNotebook) {
  Prefs::SetInt("LastStage", 4);
  Prefs::SetInt("Money", 10);
  // Three parallel lists: the word, its meaning and how often it was missed. Here w9 starts with a
  // count of 2.
  WrongWordData::WrongWord() = {{"w9"}, {"m9"}, {2}};
  Finish({600, 7, 4, 2, true});
  EXPECT_TRUE(Has(h->Log(), "錯誤單字模式不紀錄"));
  EXPECT_FALSE(Prefs::HasKey("M2Score4"));
  EXPECT_FALSE(Prefs::HasKey("M2Star4"));
  EXPECT_EQ(Prefs::GetInt("LastStage"), 4);
  // Half of what the same round pays outside a replay: 600 / 10 = 60, doubled to 120 for mode 2,
  // then halved to 60.
  EXPECT_EQ(page->CurGetMoney, 60);
  // Missed w7, w8 join the notebook; w9 was there and is counted again.
  const auto& ww = WrongWordData::WrongWord();
  ASSERT_EQ(ww.EnglishList.size(), 3u);
  EXPECT_EQ(ww.EnglishList, (std::vector<std::string>{"w9", "w7", "w8"}));
  // Seven right means w7, w8 and w9 were missed, so the count for w9 goes from 2 to 3. It keeps
  // its place at the front instead of being added a second time.
  EXPECT_EQ(ww.WrongCount[0], 3);
  EXPECT_TRUE(std::filesystem::exists(h->DataDir() + "/" + WrongWordData::kFileName));
  Present();
  EXPECT_EQ(Prefs::GetInt("Money"), 70);
  EXPECT_EQ(h->W("GetMoneyText")->Text(), "60");
}

// Every finished round goes into the history with the result's save; with
// the parents' option at 2, a word right in two replays leaves the notebook
// (on disk too) even when the round missed nothing.
TEST_F(Result, RoundsGoIntoTheHistoryAndTheOptionLetsMasteredWordsGo) {
  Prefs::SetInt(PlayHistory::kLetGoKey, 2);
  WrongWordData::WrongWord() = {{"w0", "w1"}, {"m0", "m1"}, {1, 1}};
  // Both words are on disk from the start, so the empty list read back at the end shows that a
  // later save took them out.
  WrongWordData::SaveData();
  Finish({640, 7, 3, 22});  // a stage round: its record says what was played
  {
    // The reference is confined to this block because the rounds finished below add records, and a
    // growing list may move the ones it holds.
    const RoundRecord& r = PlayHistory::Get().rounds.back();
    EXPECT_EQ(r.when.substr(0, 10), "2026-12-23");
    EXPECT_EQ(std::make_tuple(r.stage, r.mode, r.replay, r.score, r.stars), std::make_tuple(3, 22, false, 640, 1));
    EXPECT_EQ(r.words.front(), "w0");
    EXPECT_EQ(r.right, (std::vector<bool>{true, true, true, true, true, true, true, false, false, false}));
  }
  // The stage round missed w7 to w9, so the notebook is put back to two words before their removal
  // is tested.
  WrongWordData::WrongWord() = {{"w0", "w1"}, {"m0", "m1"}, {1, 1}};
  Finish({900, 10, 1, 1, true});
  // The stage round had w0 and w1 right as well, so their staying here also shows that only
  // replays count towards the two.
  EXPECT_EQ(WrongWordData::WrongWord().EnglishList.size(), 2u) << "one replay is not enough";
  Finish({900, 10, 1, 1, true});
  EXPECT_TRUE(WrongWordData::WrongWord().EnglishList.empty());
  // Read into a separate object, so the check sees the file and not the notebook in memory.
  _WrongWordData onDisk;
  std::ifstream in(h->DataDir() + "/" + WrongWordData::kFileName);
  WrongWordData::Parse(std::string(std::istreambuf_iterator<char>(in), {}), onDisk);
  EXPECT_TRUE(onDisk.EnglishList.empty());
  const _PlayHistory& history = PlayHistory::Get();
  ASSERT_EQ(history.rounds.size(), 3u);
  EXPECT_TRUE(history.rounds[2].replay);
  // A replay belongs to no stage: its record holds 0 although the round was handed over with stage
  // 1.
  EXPECT_EQ(history.rounds[2].stage, 0);
  EXPECT_EQ(history.rounds[2].left, (std::vector<std::string>{"w0", "w1"}));
}

TEST_F(Result, CoinsFlyInThenTheReviewButtonGrows) {
  Prefs::SetInt("Money", 100);
  Finish({870, 10, 1});
  // The page opens with the old total, and the review button cannot be tapped before the coins are
  // in.
  EXPECT_EQ(h->W("Money.MoneyText")->Text(), "100");
  EXPECT_FALSE(h->W("ButToReview")->Interactable());
  Present();
  // No LastStage is stored, and finishing stage 1 still earns the extra 100: 87 + 100 = 187.
  EXPECT_EQ(Prefs::GetInt("Money"), 100 + 187);
  EXPECT_FALSE(Prefs::Store().Dirty());  // the coin save made the bests durable too
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_coin"));
  EXPECT_FALSE(h->W("coin")->ActiveSelf());
  EXPECT_TRUE(h->W("ButToReview")->Interactable());
  EXPECT_NEAR(h->W("ButtonToWordReview")->localScale.x, 1.0f, 0.01f);
  // The stored total is already 287 at this point; the number on screen is given one more second
  // to get there.
  h->Wait(1.0);
  EXPECT_EQ(h->W("Money.MoneyText")->Text(), "287");
}

TEST_F(Result, NoPointsNoCoinFlight) {
  Prefs::SetInt("Money", 40);
  Finish({0, 0, 1});
  EXPECT_EQ(page->CurGetMoney, 0);
  // The failure effects take 1.45 s; the button then grows at once.
  h->Wait(1.5);
  // Larger than 0 is enough here, since at 1.5 s the button has only just begun to grow.
  EXPECT_GT(h->W("ButtonToWordReview")->localScale.x, 0.0f);
  EXPECT_FALSE(h->W("coin")->ActiveSelf());
  // Nothing has read the sounds since Finish, so the check after this covers the whole
  // presentation.
  Present();
  EXPECT_FALSE(Has(h->Sounds(), "Sound/SE/SE_coin"));
  EXPECT_EQ(Prefs::GetInt("Money"), 40);
  EXPECT_EQ(h->W("GetMoneyText")->Text(), "0");
}

TEST_F(Result, TapsWaitForTheirPage) {
  Finish({870, 10, 1});
  h->Tap("ButToReview");  // not yet interactable
  // Direct calls go past the button's own lock, so these three show that the page itself refuses
  // them while it is still at Ready.
  page->TapToWordReview();
  page->ExitGame();
  page->TapReviewWordPLayVoice(0);
  EXPECT_EQ(page->MyProcess, UI_ResultPage::Process::Ready);
  EXPECT_FALSE(h->W("WordReviewPage")->ActiveSelf());
  Present();
  page->ExitGame();  // only from the review page
  EXPECT_EQ(page->MyProcess, UI_ResultPage::Process::Result);
  h->Sounds();
  // Tap returns the name of the control that took the tap, which proves that nothing lies over the
  // button.
  EXPECT_EQ(h->Tap("ButToReview"), "ButToReview");
  EXPECT_EQ(page->MyProcess, UI_ResultPage::Process::WordReview);
  EXPECT_TRUE(h->W("WordReviewPage")->ActiveSelf());
  EXPECT_FALSE(h->W("ScorePage")->ActiveSelf());
  EXPECT_FALSE(h->W("Shine")->ActiveSelf());
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Flip"));
}

TEST_F(Result, ReviewRowsSayTheirWordAndExitGoesToRouting) {
  Finish({870, 10, 1});
  // Real words this time, so the voices exist.
  GameData::Current().QuestionData.EnglishList[2] = "apple";
  Present();
  h->Tap("ButToReview");
  h->Sounds();
  EXPECT_EQ(h->Tap("MyWord2"), "MyWord2");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/Voice/apple"));
  h->Tap("MyWord5");  // no voice for "w5": silent
  EXPECT_TRUE(h->Sounds().empty());
  EXPECT_EQ(h->Tap("ReviewExit"), "ReviewExit");
  EXPECT_EQ(page->MyProcess, UI_ResultPage::Process::wait);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Press2"));
  EXPECT_TRUE(h->W("BlackNew")->ActiveSelf());
  h->Wait(0.6);
  EXPECT_EQ(h->SceneName(), "Scene_GameMode1");
  // The routing screen takes over (and may pass on at once).
  std::vector<std::string> seen;
  // Notes a scene name only when it changes, so GameMode1, GameMode1, Empty becomes two entries.
  // The second entry is checked rather than the last because the routing screen may have moved on
  // within these 30 frames.
  for (int f = 0; f < 30; ++f) {
    h->Frames(1);
    if (seen.empty() || seen.back() != h->SceneName()) seen.push_back(h->SceneName());
  }
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1], "Scene_Empty");
}

TEST_F(Result, PlayTimesBringTheOffers) {
  struct Case {
    int playTimes, ifGoReview;
    LocalDate today;
    bool ad, rating;
  };
  // The count before the tap decides. 3 and 51, multiples of 3, bring the ad; 17, 34 and 51,
  // multiples of 17, bring the rating; 4 brings neither. IfGoReview at 1 holds the rating back at
  // 17, and so does a day before 25 October 2018 at 34.
  for (Case c : {Case{3, 0, {2026, 1, 1}, true, false}, Case{17, 0, {2026, 1, 1}, false, true},
                 Case{51, 0, {2026, 1, 1}, true, true}, Case{17, 1, {2026, 1, 1}, false, false},
                 Case{34, 0, {2018, 10, 24}, false, false}, Case{34, 0, {2018, 10, 25}, false, true},
                 Case{4, 0, {2026, 1, 1}, false, false}}) {
    SCOPED_TRACE(c.playTimes);
    Fresh();
    // Must follow Fresh, which sets its own date.
    Device::SetToday(c.today);
    Prefs::SetInt("PlayTimes", c.playTimes);
    Prefs::SetInt("IfGoReview", c.ifGoReview);
    Finish({870, 10, 1});
    Present();
    h->Log();
    h->Tap("ButToReview");
    EXPECT_EQ(Prefs::GetInt("PlayTimes"), c.playTimes + 1);
    EXPECT_TRUE(Has(h->Log(), "PlayTimes=" + std::to_string(c.playTimes + 1)));
    EXPECT_EQ(h->W("RewardADSButton")->ActiveSelf(), c.ad);
    EXPECT_EQ(h->W("YesNo.MessageView")->ActiveSelf(), c.rating);
    if (c.ad) {
      h->Wait(0.9);
      // Where the review page's own layout puts it, beside its words.
      EXPECT_NEAR(h->W("RewardADSButton")->localPosition.x, 514, 0.5);
      EXPECT_NEAR(h->W("RewardADSButton")->localPosition.y, -95, 0.5);
    }
    if (c.rating) {
      EXPECT_TRUE(h->W("YesNo.Money")->ActiveSelf());
    }
  }
}

TEST_F(Result, WithoutAStoreAddressTheRatingIsNotAsked) {
  h = std::make_unique<Harness>();  // the shipped links: no address set
  // 17 would bring the rating question if an address were set; the count still goes up to 18.
  Prefs::SetInt("PlayTimes", 17);
  Finish({870, 10, 1});
  Present();
  h->Tap("ButToReview");
  EXPECT_EQ(Prefs::GetInt("PlayTimes"), 18);
  EXPECT_FALSE(h->W("YesNo.MessageView")->ActiveSelf());
}

TEST_F(Result, RatingPaysThreeThousandOnTheChest) {
  Prefs::SetInt("PlayTimes", 17);
  Prefs::SetInt("Money", 5);
  Finish({870, 10, 1});
  Present();
  h->Tap("ButToReview");
  h->Wait(0.4);
  EXPECT_EQ(h->Tap("YesNo.Yes"), "YesNo.Yes");
  EXPECT_TRUE(h->PassParentGate());
  EXPECT_EQ(Device::LastOpenedURL(), UI_GameSetting::Link("RateAndroid"));  // not the iPhone: the Android store
  h->Wait(0.4);
  EXPECT_FALSE(h->W("YesNo.MessageView")->ActiveSelf());
  EXPECT_TRUE(h->W("Chest.MessageView")->ActiveSelf());
  // Coming back from the store does not settle anything yet: the flag and the 3000 coins both
  // arrive with the tap on the chest.
  EXPECT_FALSE(Prefs::HasKey("IfGoReview"));
  h->Sounds();
  EXPECT_EQ(h->Tap("Chest.ChestBtn"), "Chest.ChestBtn");
  EXPECT_EQ(Prefs::GetInt("IfGoReview"), 1);
  // 5 at the start, 187 for the round and 3000 from the chest make 3192.
  EXPECT_EQ(Prefs::GetInt("Money"), 5 + 187 + 3000);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_coin"));
  EXPECT_EQ(h->W("Chest.MoneyGet")->Text(), "3000");
  h->Wait(1.3);
  EXPECT_FALSE(h->W("Chest.MessageView")->ActiveSelf());
}

TEST_F(Result, RatingOnTheIPhoneOpensItsStore) {
  Device::SetPlatform("iPhone");
  Prefs::SetInt("PlayTimes", 17);
  Finish({870, 10, 1});
  Present();
  h->Tap("ButToReview");
  h->Wait(0.4);
  h->Tap("YesNo.Yes");
  EXPECT_TRUE(h->PassParentGate());
  EXPECT_EQ(Device::LastOpenedURL(), UI_GameSetting::Link("RateIPhone"));
  // Two unset links would also be equal, so the address must be shown to exist.
  EXPECT_FALSE(Device::LastOpenedURL().empty());
  // The platform is set through a static call, so it is put back for whatever runs next.
  Device::SetPlatform("Desktop");
}

}  // namespace
