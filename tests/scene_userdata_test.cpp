// The player-info screen through the headless game: totals and their
// formatting, the stale-totals rule, the hat, the coins and leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Scene/Scene.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Main/Main_UserData.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

// Drives the player-info scene in a headless game and checks the texts, images and positions it
// ends up with. A test writes its settings and GameData first, then calls Start, which loads the
// scene, runs one frame and keeps the controller in screen; T then reads widgets by name. SetUp
// has already built the Harness by that time, so values written in a test body are in place when
// the scene begins. A second Start within a test is another visit over the same stored settings.
struct UserData : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_UserData* screen = nullptr;
  void SetUp() override { h = std::make_unique<Harness>(); }
  void Start() {
    ASSERT_TRUE(h->Start("Scene_UserData"));
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    screen = dynamic_cast<Main_UserData*>(h->CurrentScene()->Controller());
    ASSERT_NE(screen, nullptr);
  }
  std::string T(const char* name) { return h->W(name)->Text(); }
};

// The full count is 120: 1 star is 0.83 percent and shows as 0.8%, 119 are 99.17 and show as
// 99.2%. A round value between the ends keeps its decimal, so 60 gives 50.0%.
TEST(UserDataFormat, CompletionShowsOneDecimalOnlyBetweenTheEnds) {
  struct Case {
    int stars;
    const char* text;
  } cases[] = {{0, "0%"}, {1, "0.8%"}, {3, "2.5%"}, {60, "50.0%"}, {119, "99.2%"}, {120, "100%"}};
  for (auto& c : cases) EXPECT_EQ(Main_UserData::CompleteText(c.stars), c.text) << c.stars;
}

TEST_F(UserData, NewPlayerSeesZerosAndNoHat) {
  Start();
  for (const char* n : {"StarNumM1", "StarNumM2", "StarNumNewNor", "StarNumMode4", "AllStars", "AllScores"})
    EXPECT_EQ(T(n), "0") << n;
  for (const char* n : {"CompeleteM1", "CompeleteM2", "CompeleteNewNor", "CompeleteMode4"}) EXPECT_EQ(T(n), "0%") << n;
  EXPECT_FALSE(h->W("CatDeco1")->ActiveSelf());
  EXPECT_FALSE(h->W("CatDeco2")->ActiveSelf());
  // The fallback is 0, so reading 1 proves the key was really stored.
  EXPECT_EQ(Prefs::GetInt("BuyItem0", 0), 1);
  EXPECT_EQ(T("DataTitle"), "學習進度");
  EXPECT_EQ(T("DataName3"), "總星數");
  EXPECT_EQ(T("DataName4"), "總分數");
  EXPECT_EQ(T("Money.MoneyText"), "0");
}

// 40 stages with 3 stars make 120, the full count for one way of playing. The others get 1, 6 and
// 2, so all stars come to 129, and the scores to 40 x 100 + 250 = 4250. Unequal counts expose a
// total shown under the wrong heading.
TEST_F(UserData, TotalsPerWayOfPlayingAndAltogether) {
  Prefs::SetInt("LastStage", 40);
  for (int s = 1; s <= 40; ++s) {
    Prefs::SetInt("M1Star" + std::to_string(s), 3);
    Prefs::SetInt("M1Score" + std::to_string(s), 100);
  }
  Prefs::SetInt("M2Star1", 1);
  Prefs::SetInt("Star_Nor1", 3);
  Prefs::SetInt("Star_Nor2", 3);
  Prefs::SetInt("Score_Nor1", 250);
  Prefs::SetInt("M4Star5", 2);
  Prefs::SetInt("Money", 777);
  Prefs::SetInt("CatDeco", 12);
  Start();
  EXPECT_EQ(T("StarNumM1"), "120");
  EXPECT_EQ(T("CompeleteM1"), "100%");
  EXPECT_EQ(T("StarNumM2"), "1");
  EXPECT_EQ(T("CompeleteM2"), "0.8%");
  EXPECT_EQ(T("StarNumNewNor"), "6");
  EXPECT_EQ(T("CompeleteNewNor"), "5.0%");
  EXPECT_EQ(T("StarNumMode4"), "2");
  EXPECT_EQ(T("CompeleteMode4"), "1.7%");
  EXPECT_EQ(T("AllStars"), "129");
  EXPECT_EQ(T("AllScores"), "4250");
  EXPECT_EQ(T("Money.MoneyText"), "777");
  EXPECT_EQ(h->W("CatDeco1")->image->SpritePath(), "LoadImage/Clothes/C12");
  EXPECT_EQ(h->W("CatDeco2")->image->SpritePath(), "LoadImage/Clothes/C12");
}

// Five stages hold 3 stars but LastStage is 2, so 2 x 3 = 6 count, and 6 of 120 is 5.0%. Counting
// all five would show 15.
TEST_F(UserData, OnlyStageUpToTheLastOpenOneCount) {
  Prefs::SetInt("LastStage", 2);
  for (int s = 1; s <= 5; ++s) Prefs::SetInt("M1Star" + std::to_string(s), 3);
  Start();
  EXPECT_EQ(T("StarNumM1"), "6");
  EXPECT_EQ(T("CompeleteM1"), "5.0%");
}

TEST_F(UserData, TotalsAreRecomputedOnlyWhenStale) {
  Prefs::SetInt("M1Star1", 2);
  Start();
  EXPECT_EQ(T("StarNumM1"), "2");
  // The visit that counts raises this flag; while it stays up, later visits show the totals
  // already held.
  EXPECT_TRUE(GameData::Current().IfCountScore);
  // Stored without the result page marking the totals stale: not counted.
  Prefs::SetInt("M1Star1", 3);
  Start();
  EXPECT_EQ(T("StarNumM1"), "2");
  // A better result clears the flag, and the next visit counts again.
  GameData::Current().IfCountScore = false;
  Start();
  EXPECT_EQ(T("StarNumM1"), "3");
}

TEST_F(UserData, SimplifiedHeadings) {
  Prefs::SetInt("UserLan", 1);
  GameData::Current().UserLanguage = "CN";
  Start();
  EXPECT_EQ(T("DataTitle"), "学习进度");
  EXPECT_EQ(T("DataName3"), "总星数");
  EXPECT_EQ(T("DataName4"), "总分数");
}

TEST_F(UserData, BackIsIgnoredDuringTheFadeAndThenLeavesOnce) {
  Start();
  // Sounds() hands over what played since the last call, so this empties it before the tap.
  h->Sounds();
  h->Tap("BackBtn");
  EXPECT_EQ(screen->MyProcess, Main_UserData::Process::wait);
  EXPECT_FALSE(Has(h->Sounds(), "Sound/SE/SE_Flip"));
  h->Wait(0.35);
  EXPECT_EQ(screen->MyProcess, Main_UserData::Process::Standby);
  h->Tap("BackBtn");
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Flip"));
  // Called directly, past the button, to show that leaving itself is guarded: a second flip sound
  // would mean a second exit.
  screen->ExitToMenu();
  EXPECT_FALSE(Has(h->Sounds(), "Sound/SE/SE_Flip"));
  auto scenes = ScenesWithin(*h, 0.7);
  // Fatal, because scenes[1] is read next.
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes[1], "Scene_Empty");
}

// The positions follow no straight line (x is -60 at 1152 but -51 at 1080), so the widths are
// checked one by one. The width belongs to the Harness setup, hence a new Harness per case.
TEST_F(UserData, NarrowScreensMoveAndShrinkTheCat) {
  struct Case {
    int w;
    Vec3 pos;
    float scale;
  } cases[] = {{1280, {-40, -100, 0}, 1},
               {1440, {-40, -100, 0}, 1},
               {1152, {-60, -118, 0}, 0.9f},
               {1080, {-51, -116, 0}, 0.9f},
               {960, {-69, -145, 0}, 0.8f}};
  for (auto& c : cases) {
    Harness::Setup s;
    s.width = c.w;
    h = std::make_unique<Harness>(s);
    Start();
    EXPECT_EQ(h->W("CatAreaPos")->localPosition, c.pos) << c.w;
    EXPECT_FLOAT_EQ(h->W("CatAreaPos")->localScale.x, c.scale) << c.w;
  }
}

}  // namespace
