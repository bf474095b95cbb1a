// The stage map through the headless game: choosing the page, open and
// closed points, the shine, the start menu and its remembered way of
// playing, the hand-over of a round, the star and stage-opening sequences,
// the sleeping cat, the fan-page reward, the exit box, the back key, the
// layout per screen class, and the cat's talk bubble and blink.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <fstream>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Random.h"
#include "Engine/Device/Device.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Scene/Input.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/Data/GameData.h"
#include "Script/Main/Main_Menu.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/Text/Text_MainCatTalk.h"
#include "Script/UI/UI_Blink.h"
#include "Script/UI/UI_Talk.h"
#include "support/Checks.h"
#include "support/Harness.h"

namespace {

using P = Main_Menu::Process;

// Gives an empty string for a missing widget or one without an image, so a wrong widget name shows
// up as a failed comparison and not as a crash in the test.
std::string SpriteOf(Widget* w) { return w && w->image ? w->image->SpritePath() : std::string(); }

// One picture serves an open point at any of the five positions, as the page test compares them
// all with it; the 1 in the path is not the point's number.
constexpr const char* kOpen = "LoadImage/StagePoint/StagePoint1";
constexpr const char* kClosed = "LoadImage/StagePoint/StagePointX";

// Store values and GameData fields have to be set between making the harness and calling Start,
// because the map reads them as it starts. `menu` is borrowed from the running scene: replacing
// `h` leaves it pointing into the old one until Start looks it up again.
struct Map : ::testing::Test {
  std::unique_ptr<Harness> h;
  Main_Menu* menu = nullptr;

  void SetUp() override { h = std::make_unique<Harness>(); }
  // Swaps the default harness for one of another screen width. Call it before Start, since the
  // layout is chosen when the scene starts, and before any store value is set for the test.
  void Fresh(int width) {
    Harness::Setup s;
    s.width = width;
    h = std::make_unique<Harness>(s);
  }

  void Start() {
    ASSERT_TRUE(h->Start("Scene_Menu"));
    // One frame runs before the error list is read, so trouble raised while the scene starts is
    // caught too. The front() in the message is evaluated only on failure, when the list has an
    // entry.
    h->Frames(1);
    ASSERT_TRUE(h->Errors().empty()) << h->Errors().front();
    // The cast gives null if the scene is run by some other controller; the check below turns that
    // into a failure.
    menu = dynamic_cast<Main_Menu*>(h->CurrentScene()->Controller());
    ASSERT_NE(menu, nullptr);
  }
  // The limit is in seconds at 60 frames each, so the default of 10 allows 600 frames. Star,
  // stage-opening and page-turning sequences run before Standby, so waiting here also plays them
  // to their end. The state is asserted, so a map that never gets there fails at this point.
  void UntilStandby(double limit = 10) {
    for (int i = 0; i < limit * 60 && menu->MyProcess != P::Standby; ++i) h->Frames(1);
    ASSERT_EQ(menu->MyProcess, P::Standby);
    // And the fade-in run to its end, so each test starts from a still map.
    for (int i = 0; i < 60 && W("blackfade")->ActiveSelf(); ++i) h->Frames(1);
  }
  Widget* W(const std::string& n) { return h->W(n); }
  // Counts from 0, like StageBtns and PointStarImage, while StagePoint and StageNum count from 1.
  // Point(2) therefore belongs with StageBtns2, StagePoint3 and StageNum3.
  Widget* Point(int i) { return W("PointImage" + std::to_string(i)); }
};

// ---- Pages, points, shine and arrows ------------------------------------------

TEST_F(Map, FirstStartShowsPageOneWithOnlyStageOneOpen) {
  Start();
  UntilStandby();
  EXPECT_EQ(GameData::Current().CurMap, 1);
  EXPECT_EQ(W("StageNum1")->Text(), "1");
  EXPECT_EQ(W("StageNum5")->Text(), "5");
  EXPECT_EQ(SpriteOf(Point(0)), kOpen);
  EXPECT_TRUE(W("StageBtns0")->Interactable());
  EXPECT_TRUE(W("PointStarImage0")->ActiveSelf());
  // LastStage is not stored here, so the four points after the first must be closed in three ways
  // at once: picture, button and star picture.
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(SpriteOf(Point(i)), kClosed) << i;
    EXPECT_FALSE(W("StageBtns" + std::to_string(i))->Interactable()) << i;
    EXPECT_FALSE(W("PointStarImage" + std::to_string(i))->ActiveSelf()) << i;
  }
  Widget* shine = W("ShineObj");
  ASSERT_TRUE(shine->ActiveSelf());
  const Vec3 p1 = W("StagePoint1")->localPosition;
  EXPECT_FLOAT_EQ(shine->localPosition.x, p1.x);
  // The shine hangs 66 units above the point it marks, with the same x.
  EXPECT_FLOAT_EQ(shine->localPosition.y, p1.y + 66);
  EXPECT_FALSE(W("ArrowL")->ActiveSelf());
  EXPECT_TRUE(W("ArrowR")->ActiveSelf());
  // A closed point takes the tap but opens nothing.
  h->Tap("StageBtns1");
  h->Frames(2);
  EXPECT_FALSE(W("StartMenu")->ActiveSelf());
}

// A child taps a stage the moment the map takes taps, while the last of its
// fade is still on the way out. Before that, the fade swallows taps while it
// covers the map, and once the map shows through, the map's gate turns them
// away.
TEST_F(Map, ATapTheMomentTheMapTakesTapsIsTaken) {
  Start();
  // The fade's visible strength is read from the first child of `blackfade`; that child's alpha is
  // what the loop compares.
  const Widget* black = W("blackfade")->Children().front().get();
  // The two flags record the phases in the order they must come: first the fade takes the tap,
  // then the button is hit but refused. Both must have been seen by the end, or the loop has not
  // covered the whole way in.
  bool swallowed = false, turnedAway = false;
  for (int i = 0; i < 120 && menu->MyProcess != P::Standby; ++i) {
    // A tap is tried on every frame, so a single frame in which the map would accept it too early
    // is enough to fail. "hit" names the widget that took the tap and "why" gives the reason for a
    // refusal.
    const auto tap = h->Cmd("tap StageBtns0");
    if (tap["hit"] == "blackfade") {
      swallowed = true;
      EXPECT_FALSE(turnedAway) << "the fade covers again at frame " << i;
      // A fade down to 0.05 or less looks gone to the player, so by then it must let taps through
      // to the map.
      EXPECT_GT(black->Alpha(), 0.05f) << "a fade that hardly shows took the tap at frame " << i;
    } else {
      turnedAway = true;
      EXPECT_EQ(tap["hit"], "StageBtns0") << tap.dump();
      EXPECT_NE(tap.value("why", "").find("gate"), std::string::npos) << tap.dump();
    }
    // Stops the test at once: with the start menu open, the taps of later frames would no longer
    // say anything about the fade or the gate.
    ASSERT_FALSE(menu->isMenu) << "taken before the map stood by, at frame " << i;
    h->Frames(1);
  }
  ASSERT_EQ(menu->MyProcess, P::Standby);
  EXPECT_TRUE(swallowed && turnedAway);
  // UntilStandby is not used in this test because it waits for the fade to end. If the fade were
  // already gone here, the tap below would prove nothing about tapping through its last part.
  ASSERT_TRUE(W("blackfade")->ActiveSelf()) << "the fade is meant to be still running here";
  EXPECT_EQ(h->Tap("StageBtns0"), "StageBtns0");
  EXPECT_TRUE(menu->isMenu);
}

// A finger that comes down while the fade still covers the map and lifts once
// the map takes taps presses the stage under it.
TEST_F(Map, APressBegunUnderTheFadeIsTakenWhenItLifts) {
  Start();
  Scene* scene = h->CurrentScene();
  // The press goes through Input directly and not through Tap, so that frames can run between
  // finger down and finger up. The place is taken once and used for both.
  const Vec2 at = W("StageBtns0")->WorldCentre();
  // Makes sure the press really begins on the fade; otherwise this would be an ordinary tap on the
  // button.
  ASSERT_EQ(Input::HitTest(scene, at), W("blackfade"));
  Input::PointerDown(scene, at);
  for (int i = 0; i < 120 && menu->MyProcess != P::Standby; ++i) h->Frames(1);
  Input::PointerUp(scene, at);
  EXPECT_TRUE(menu->isMenu);
}

TEST_F(Map, PageFollowsLastStageAndTheLastPlayedPage) {
  struct Case {
    // LastStage picks the page of five stages that holds it: 12 lies in 11 to 15, so page 3, and
    // it is the second point there. At 40 and 41 the map stays on page 8 and shows no shine.
    int lastStage, lastPlayedMap, page, shinePoint;  // shinePoint 0: no shine
  } cases[] = {
      {6, 0, 2, 1},  {12, 0, 3, 2}, {35, 0, 7, 5}, {36, 0, 8, 1}, {39, 0, 8, 4},
      {40, 0, 8, 0}, {41, 0, 8, 0}, {12, 1, 1, 0},  // back from a round of page 1: that page, no shine there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("LastStage " + std::to_string(c.lastStage));
    h = std::make_unique<Harness>();
    Prefs::SetInt("LastStage", c.lastStage);
    // A page other than 0 wins over the one that follows from LastStage: with LastStage 12 and
    // last page 1 the map opens on page 1. With 0, LastStage decides.
    GameData::Current().PlayerLastPlayMap = c.lastPlayedMap;
    Start();
    UntilStandby();
    EXPECT_EQ(GameData::Current().CurMap, c.page);
    for (int i = 0; i < 5; ++i) {
      // The first stage of a page is 5 * page - 4: page 3 starts at 11, so i = 1 gives stage 12,
      // the last open one when LastStage is 12.
      const int stage = 5 * c.page - 4 + i;
      EXPECT_EQ(SpriteOf(Point(i)), stage <= c.lastStage ? kOpen : kClosed) << stage;
    }
    Widget* shine = W("ShineObj");
    EXPECT_EQ(shine->ActiveSelf(), c.shinePoint != 0);
    if (c.shinePoint) {
      EXPECT_FLOAT_EQ(shine->localPosition.x, W("StagePoint" + std::to_string(c.shinePoint))->localPosition.x);
    }
    // An arrow is hidden where there is no page to turn to, that is the left one on page 1 and the
    // right one on page 8.
    EXPECT_EQ(W("ArrowL")->ActiveSelf(), c.page != 1);
    EXPECT_EQ(W("ArrowR")->ActiveSelf(), c.page != 8);
  }
}

TEST_F(Map, ALockedStageWigglesAndSaysNotYet) {
  Start();
  UntilStandby();
  // Reading the sounds also empties the list. A bare call like this throws away what was played so
  // far, so the next read holds only what the tap caused.
  h->Sounds();
  const Vec3 rest = Point(2)->localPosition;
  EXPECT_EQ(h->Tap("StageBtns2"), "StageBtns2");  // stage 3, closed
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_BuyFail"));
  // Six frames are a tenth of a second, early enough to catch the point away from its place. Half
  // a second later it must be back at exactly the same position, so repeated taps cannot make it
  // drift.
  h->Frames(6);
  EXPECT_NE(Point(2)->localPosition, rest);  // on its way
  h->Wait(0.5);
  EXPECT_EQ(Point(2)->localPosition, rest);
  // Nothing else: no menu, the gate open, the stage not chosen.
  EXPECT_FALSE(W("StartMenu")->ActiveSelf());
  EXPECT_EQ(menu->MyProcess, P::Standby);
  EXPECT_NE(GameData::Current().CurStage, 3);
}

// A stored "LastStage" below 1 (hand-edited, imported) never locks the
// child out: stage 1 is open, and the stage after it stays closed.
TEST_F(Map, StageOneIsOpenWhateverLastStageHolds) {
  // INT_MIN is in the list because it is the lowest int: arithmetic such as subtracting one from
  // it would overflow, which a check with 0 or -1 cannot show.
  for (int last : {0, -1, INT_MIN}) {
    SCOPED_TRACE(last);
    for (bool hardStarsStored : {false, true}) {
      h = std::make_unique<Harness>();
      Prefs::SetInt("LastStage", last);
      // The stored value is 0, so no star is added; what differs between the two rounds is that
      // the key exists in the store.
      if (hardStarsStored) Prefs::SetInt("M2Star1", 0);
      Start();
      EXPECT_EQ(SpriteOf(Point(0)), kOpen);
      EXPECT_TRUE(W("StageBtns0")->Interactable());
      EXPECT_FALSE(W("StageBtns1")->Interactable());
    }
  }
}

TEST_F(Map, StarSumPicturesShowEachStagesFourWays) {
  // The picture's number is the sum over the four ways of playing. Stage 2 has 3 + 2 + 1 + 3 = 9
  // and gets StarSum9. Stage 4 has 2 stars but lies beyond LastStage 3, so its picture is chosen
  // and kept hidden.
  Prefs::SetInt("LastStage", 3);
  Prefs::SetInt("M1Star2", 3);
  Prefs::SetInt("Star_Nor2", 2);
  Prefs::SetInt("M2Star2", 1);
  Prefs::SetInt("M4Star2", 3);
  Prefs::SetInt("M1Star4", 2);  // closed: its picture is set but hidden
  Start();
  EXPECT_EQ(SpriteOf(W("PointStarImage1")), "UI/Map/StarSum9");
  EXPECT_EQ(SpriteOf(W("PointStarImage3")), "UI/Map/StarSum2");
  EXPECT_FALSE(W("PointStarImage3")->ActiveSelf());
}

TEST_F(Map, TurningPagesSlidesTheBackgroundAndRedrawsThePoints) {
  Prefs::SetInt("LastStage", 7);
  // LastStage 7 alone would open page 2; this makes the map start on page 1, so there is a page to
  // turn to on the right.
  GameData::Current().PlayerLastPlayMap = 1;
  Start();
  UntilStandby();
  // There is no page to the left, so the call must change neither the page nor the state. A state
  // left at wait would shut the map's gate.
  menu->tapMapL();  // page 1 is the first
  EXPECT_EQ(GameData::Current().CurMap, 1);
  EXPECT_EQ(menu->MyProcess, P::Standby);

  menu->tapMapR();
  EXPECT_EQ(GameData::Current().CurMap, 2);
  // RorL is true for a turn to the right and false for one to the left.
  EXPECT_TRUE(menu->RorL);
  EXPECT_EQ(menu->MyProcess, P::wait);
  EXPECT_FALSE(W("ShineObj")->ActiveSelf());
  EXPECT_TRUE(W("ArrowL")->ActiveSelf());
  // BG2 carries the incoming page while BG1 still shows the old one. After the turn BG1 has taken
  // over the new picture and sits at its resting place again, ready for the next turn.
  EXPECT_EQ(SpriteOf(W("BG2")), "LoadImage/map/map2");
  menu->tapMapR();  // ignored while the page turns
  EXPECT_EQ(GameData::Current().CurMap, 2);
  // At 0.3 seconds the numbers are already those of the new page but the gate is still shut; it
  // opens by 0.45 seconds. The points may still be growing then, so their scale is checked another
  // 0.3 seconds later.
  h->Wait(0.3);
  EXPECT_EQ(W("StageNum1")->Text(), "6");
  EXPECT_EQ(menu->MyProcess, P::wait);
  h->Wait(0.15);
  EXPECT_EQ(menu->MyProcess, P::Standby);
  EXPECT_EQ(SpriteOf(W("BG1")), "LoadImage/map/map2");
  EXPECT_NEAR(W("BG1")->Position().x, 0, 1e-3);
  EXPECT_NEAR(W("BG1")->Position().y, -247, 1e-3);
  EXPECT_FLOAT_EQ(W("BG1")->color.a, 1);
  h->Wait(0.3);
  EXPECT_FLOAT_EQ(W("StagePoint3")->localScale.x, 1);
  EXPECT_TRUE(W("StageBtns1")->Interactable());
  EXPECT_FALSE(W("StageBtns2")->Interactable());

  // Page 3 holds stages 11 to 15, all beyond LastStage 7, so no point is open there and the shine
  // has nothing to mark.
  menu->tapMapR();
  h->Wait(0.8);
  EXPECT_EQ(W("StageNum5")->Text(), "15");
  EXPECT_FALSE(W("StageBtns0")->Interactable());
  EXPECT_FALSE(W("ShineObj")->ActiveSelf());

  menu->tapMapL();
  EXPECT_FALSE(menu->RorL);
  h->Wait(0.8);
  EXPECT_EQ(GameData::Current().CurMap, 2);
  EXPECT_TRUE(W("ShineObj")->ActiveSelf());  // stage 7 is point 2 of page 2
  EXPECT_FLOAT_EQ(W("ShineObj")->localPosition.x, W("StagePoint2")->localPosition.x);
  // Page 8 has no next page.
  GameData::Current().CurMap = 8;
  // The page number was set by hand, so this checks the upper limit alone, without turning through
  // the pages in between.
  menu->tapMapR();
  EXPECT_EQ(GameData::Current().CurMap, 8);
}

// ---- Start menu and the hand-over of a round ------------------------------------

TEST_F(Map, StartMenuShowsTheStagesScoresAndStars) {
  // LastStage 8 opens page 2, whose second point is stage 7; that is why StageBtns1 leads to the
  // values stored under the number 7. Nothing is stored for the fourth way, which must show 0
  // points and Star0.
  Prefs::SetInt("LastStage", 8);
  Prefs::SetInt("M1Score7", 980);
  Prefs::SetInt("M1Star7", 3);
  Prefs::SetInt("Score_Nor7", 640);
  Prefs::SetInt("Star_Nor7", 2);
  Prefs::SetInt("M2Score7", 310);
  Prefs::SetInt("M2Star7", 1);
  Start();
  UntilStandby();
  h->Sounds();
  EXPECT_EQ(h->Tap("StageBtns1"), "StageBtns1");
  EXPECT_EQ(GameData::Current().CurStage, 7);
  EXPECT_EQ(W("StageNum")->Text(), "Stage 7");
  EXPECT_EQ(W("StageScore_Easy")->Text(), "980");
  EXPECT_EQ(W("StageScore_Normal")->Text(), "640");
  EXPECT_EQ(W("StageScore_Hard")->Text(), "310");
  EXPECT_EQ(W("StageScore_Mode4")->Text(), "0");
  EXPECT_EQ(SpriteOf(W("Star_Easy")), "UI/Star/Star3");
  EXPECT_EQ(SpriteOf(W("Star_Normal")), "UI/Star/Star2");
  EXPECT_EQ(SpriteOf(W("Star_Hard")), "UI/Star/Star1");
  EXPECT_EQ(SpriteOf(W("Star_Mode4")), "UI/Star/Star0");
  EXPECT_TRUE(W("StartMenu")->ActiveSelf());
  EXPECT_TRUE(menu->isMenu);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Press2"));
  h->Wait(0.35);
  EXPECT_NEAR(W("StartObj")->localScale.x, 1, 1e-4);
  // The top bar may still be finishing its way up after 0.35 seconds, hence the tolerance of 2
  // where the test of the bar itself waits longer and allows 0.5.
  EXPECT_NEAR(W("UpButtons")->Position().y, 400, 2);
}

TEST_F(Map, TheWayOfPlayingIsRememberedAcrossMenusAndStages) {
  Prefs::SetInt("LastStage", 3);
  Start();
  UntilStandby();
  GameData::Current().GameMode = 0;  // read as Easy
  // The argument is the point's place on the page, counted from 1, and not the stage number. On
  // page 1 the two happen to be the same.
  menu->OpenStartMenu(1);
  EXPECT_EQ(GameData::Current().GameMode, 1);
  EXPECT_EQ(W("DifcultSaying")->Text(), "選出對應圖片的單字");
  EXPECT_FLOAT_EQ(W("BtnMode1")->localScale.x, 1);
  EXPECT_FLOAT_EQ(W("BtnMode2")->localScale.x, 0.85f);

  // Level, GameMode and button number do not run in parallel: level 2 is mode 22 on BtnMode3, and
  // level 4 is mode 4 on BtnMode2. Code that takes one number for another works for level 1 and
  // fails here.
  struct Case {
    int level, gameMode;
    const char* button;
    const char* saying;
  } cases[] = {{2, 22, "BtnMode3", "填入單字中缺少的字母"},
               {3, 2, "BtnMode4", "依序拼出整個單字"},
               {4, 4, "BtnMode2", "聽語音選出對應答案"},
               {1, 1, "BtnMode1", "選出對應圖片的單字"}};
  for (const Case& c : cases) {
    h->Sounds();
    menu->TapLevel(c.level);
    EXPECT_EQ(GameData::Current().GameMode, c.gameMode);
    EXPECT_EQ(W("DifcultSaying")->Text(), c.saying);
    EXPECT_TRUE(W(c.button)->color == GameData::ColorON);
    EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Tap"), 1);
    // The colour changes at once but the size is animated, so the sizes of the four buttons are
    // compared after 0.6 seconds.
    h->Wait(0.6);
    for (const char* b : {"BtnMode1", "BtnMode2", "BtnMode3", "BtnMode4"}) {
      const bool chosen = std::string(b) == c.button;
      EXPECT_NEAR(W(b)->localScale.x, chosen ? 1 : 0.85f, 1e-4) << b;
      EXPECT_TRUE(W(b)->color == (chosen ? GameData::ColorON : GameData::ColorOFF)) << b;
    }
  }
  menu->TapLevel(9);  // only the sound
  // The loop ended with level 1, so a mode of 1 means the unknown level left the choice alone.
  EXPECT_EQ(GameData::Current().GameMode, 1);

  menu->TapLevel(4);
  menu->CloseStartMenu();
  EXPECT_FALSE(W("StartMenu")->ActiveSelf());
  // Closing puts the panel's scale back to 0 without an animation, so the next opening grows from
  // nothing again.
  EXPECT_FLOAT_EQ(W("StartObj")->localScale.x, 0);
  EXPECT_FALSE(menu->isMenu);
  menu->OpenStartMenu(3);  // another stage: still listening
  EXPECT_EQ(GameData::Current().GameMode, 4);
  EXPECT_FLOAT_EQ(W("BtnMode2")->localScale.x, 1);
  EXPECT_EQ(W("DifcultSaying")->Text(), "聽語音選出對應答案");
}

TEST_F(Map, PlayGameHandsTheRoundToTheLoadingScreen) {
  Prefs::SetInt("LastStage", 8);
  // The stage's stars before the round are 2 + 1 = 3. That sum is handed over as TempOldStageStar,
  // and the map counts up from it when the player comes back.
  Prefs::SetInt("M1Star7", 2);
  Prefs::SetInt("M4Star7", 1);
  // Both flags are set to true beforehand so that the checks below prove they are cleared by
  // starting a round, and were not simply false already.
  GameData::Current().IfPLayWrongWord = true;
  GameData::Current().ifGetNewStar = true;
  Start();
  UntilStandby();
  menu->OpenStartMenu(2);
  menu->TapLevel(3);
  h->Wait(0.4);
  h->Sounds();
  EXPECT_EQ(h->Tap("StartBtn"), "StartBtn");
  EXPECT_EQ(GameData::Current().CurStage, 7);
  EXPECT_EQ(GameData::Current().GameMode, 2);
  EXPECT_FALSE(GameData::Current().IfPLayWrongWord);
  EXPECT_FALSE(GameData::Current().ifGetNewStar);
  // The page is kept so that the map opens on it again after the round, whatever LastStage says.
  EXPECT_EQ(GameData::Current().PlayerLastPlayMap, 2);
  EXPECT_EQ(GameData::Current().TempOldStageStar, 3);
  EXPECT_EQ(menu->WhereToGo, Main_Menu::Destination::Round);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_PressStart"));
  menu->CloseStartMenu();  // the gate is shut
  EXPECT_TRUE(W("StartMenu")->ActiveSelf());
  // The scene changes between 0.45 and 0.55 seconds after the tap: long enough for the fade to
  // cover the map, and no later.
  h->Wait(0.45);
  EXPECT_EQ(h->SceneName(), "Scene_Menu");
  h->Wait(0.1);
  EXPECT_EQ(h->SceneName(), "Scene_Loading");
}

TEST_F(Map, TheOtherScreensAreReachedAfterTheFade) {
  struct Case {
    const char* button;
    const char* scene;
    Main_Menu::Destination whereToGo;
  } cases[] = {{"BtnUserData", "Scene_UserData", Main_Menu::Destination::PlayerInfo},
               {"BtnWrongWord", "Scene_WrongWord", Main_Menu::Destination::Notebook},
               {"BtnCatRoom", "Scene_CatRoom", Main_Menu::Destination::CatRoom}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    h = std::make_unique<Harness>();
    Start();
    UntilStandby();
    h->Wait(0.6);  // the top bar has slid in
    EXPECT_EQ(h->Tap(c.button), c.button);
    // The goal is fixed at the tap and the state goes to wait, so a second tap cannot change it;
    // the scene itself follows after the fade.
    EXPECT_EQ(menu->WhereToGo, c.whereToGo);
    EXPECT_EQ(menu->MyProcess, P::wait);
    h->Wait(0.55);
    EXPECT_EQ(h->SceneName(), c.scene);
  }
}

TEST_F(Map, BackKeyGoesToTheTitleOnlyWithNoPanelOpen) {
  Start();
  h->Cmd("key back");  // still fading in
  h->Frames(2);
  EXPECT_EQ(h->SceneName(), "Scene_Menu");
  UntilStandby();
  // The start menu and the settings both have to hold back the key. After each is closed the state
  // must be as before, or the last press would not reach the title.
  menu->OpenStartMenu(1);
  h->Cmd("key back");
  h->Frames(2);
  EXPECT_EQ(h->SceneName(), "Scene_Menu");
  menu->CloseStartMenu();
  menu->OpenGameOption();
  EXPECT_TRUE(menu->isMenu);
  h->Cmd("key back");
  h->Frames(2);
  EXPECT_EQ(h->SceneName(), "Scene_Menu");
  menu->CloseGameOption();
  h->Cmd("key back");
  h->Frames(2);
  EXPECT_EQ(h->SceneName(), "Scene_Title");
}

// ---- After a round -------------------------------------------------------------

// Enters the map as the result page leaves it: stage `stage` just played.
void AfterRound(int stage, int oldSum, bool newStar, bool passed) {
  GameData::Current().CurStage = stage;
  // The page is derived from the stage and also stored as the last played one, so the map opens on
  // the page of the round and not on that of the newly opened stage.
  GameData::Current().CurMap = GameData::MapOfStage(stage);
  GameData::Current().PlayerLastPlayMap = GameData::Current().CurMap;
  // The old sum covers the four ways of playing together, as it stood before the round. The map
  // compares it with the sum it reads from the store. Call this after making the harness and
  // before Start.
  GameData::Current().TempOldStageStar = oldSum;
  GameData::Current().ifGetNewStar = newStar;
  GameData::Current().ifPassStage = passed;
}

TEST_F(Map, NewStarsCountUpAtMostThreeSteps) {
  struct Case {
    int oldSum, newSum, steps;
  } cases[] = {{0, 3, 3}, {2, 3, 1}, {4, 6, 2}, {0, 9, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldSum) + " to " + std::to_string(c.newSum));
    h = std::make_unique<Harness>();
    Prefs::SetInt("LastStage", 4);
    const char* keys[] = {"M1Star3", "Star_Nor3", "M2Star3", "M4Star3"};
    // Deals the sum out in portions of up to 3 per way: for 6, `left` runs 6, 3, 0, -3 and the
    // stored stars are 3, 3, 0, 0. The clamp is needed at both ends.
    for (int k = 0, left = c.newSum; k < 4; ++k, left -= 3) Prefs::SetInt(keys[k], std::clamp(left, 0, 3));
    AfterRound(3, c.oldSum, true, false);
    Start();
    EXPECT_EQ(GameData::Current().TempNewStageStar, c.newSum);
    Widget* star = W("PointStarImage2");
    // The old picture must stand at the start, though the store already holds the new sum;
    // otherwise there would be nothing to count up.
    EXPECT_EQ(SpriteOf(star), "UI/Map/StarSum" + std::to_string(c.oldSum));
    UntilStandby();
    auto sounds = h->Sounds();
    EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_AddStar"), c.steps);
    // From 0 to 9 the picture stops at StarSum3, yet TempOldStageStar still becomes 9, so the same
    // stars are not counted up a second time.
    EXPECT_EQ(SpriteOf(star), "UI/Map/StarSum" + std::to_string(c.oldSum + c.steps));
    EXPECT_NEAR(star->localScale.x, 0.7f, 1e-3);
    EXPECT_EQ(GameData::Current().TempOldStageStar, c.newSum);
    EXPECT_FALSE(GameData::Current().ifGetNewStar);
    EXPECT_TRUE(Has(h->Log(), "CurPoint=3"));
  }
}

TEST_F(Map, ARoundWithoutANewRecordPlaysNoStars) {
  Prefs::SetInt("LastStage", 4);
  Prefs::SetInt("M1Star3", 2);
  AfterRound(3, 2, false, false);
  Start();
  // With nothing to play, the map must stand by within one second. The further second of waiting
  // shows that no star sequence starts late.
  UntilStandby(1);
  h->Wait(1);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_AddStar"), 0);
  EXPECT_EQ(SpriteOf(W("PointStarImage2")), "UI/Map/StarSum2");
}

TEST_F(Map, OpeningAStageOnTheSamePageBurstsItsPoint) {
  // The store already has stage 4 open, as it would after passing stage 3. The map has to hide
  // that again until the burst shows it.
  Prefs::SetInt("LastStage", 4);
  Prefs::SetInt("M1Star3", 1);
  AfterRound(3, 0, true, true);
  Start();
  // Point 4 was drawn open; it closes until its burst.
  EXPECT_EQ(SpriteOf(Point(3)), kClosed);
  EXPECT_FALSE(W("PointStarImage3")->ActiveSelf());
  EXPECT_FALSE(W("ShineObj")->ActiveSelf());
  UntilStandby();
  // Kept in a variable because reading empties the list: a second call would find none of the
  // sounds the next check looks for.
  auto sounds = h->Sounds();
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_AddStar"), 1);
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_Boom"), 1);
  EXPECT_EQ(SpriteOf(Point(3)), kOpen);
  EXPECT_TRUE(W("PointStarImage3")->ActiveSelf());
  EXPECT_FALSE(W("BoomEffect")->ActiveSelf());
  EXPECT_FALSE(GameData::Current().ifPassStage);
  EXPECT_EQ(GameData::Current().TempOldStageStar, 1);
  EXPECT_TRUE(W("ShineObj")->ActiveSelf());
  EXPECT_FLOAT_EQ(W("ShineObj")->localPosition.x, W("StagePoint4")->localPosition.x);
  EXPECT_EQ(GameData::Current().CurMap, 1);
  // The cat stays awake: the idle timer is not started by the burst.
  h->Wait(11);
  EXPECT_FALSE(menu->isSleep);
}

TEST_F(Map, ClearingStageFiveTurnsThePageAndBurstsTheFirstPointThere) {
  // LastStage 6 belongs to page 2, but the last played page is 1. The stars are therefore counted
  // on page 1 first, and then the map turns to the point that opens.
  Prefs::SetInt("LastStage", 6);
  Prefs::SetInt("M1Star5", 3);
  AfterRound(5, 0, true, true);
  Start();
  EXPECT_EQ(GameData::Current().CurMap, 1);
  h->Wait(2.3);  // three stars on point 5 of page 1
  auto log = h->Log();
  EXPECT_TRUE(Has(log, "CurPoint=5"));
  EXPECT_TRUE(Has(log, "要換頁!"));
  EXPECT_EQ(GameData::Current().CurMap, 2);
  UntilStandby();
  auto sounds = h->Sounds();
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_AddStar"), 3);
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_Boom"), 1);
  // The one jump comes from the page turn, the same sound as when the player turns the page.
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_Jump"), 1);
  EXPECT_EQ(SpriteOf(W("BG1")), "LoadImage/map/map2");
  EXPECT_EQ(W("StageNum1")->Text(), "6");
  EXPECT_EQ(SpriteOf(Point(0)), kOpen);
  EXPECT_TRUE(W("StageBtns0")->Interactable());
  EXPECT_EQ(SpriteOf(Point(1)), kClosed);
  EXPECT_TRUE(W("ArrowL")->ActiveSelf());
  EXPECT_TRUE(W("ShineObj")->ActiveSelf());
  EXPECT_FLOAT_EQ(W("ShineObj")->localPosition.x, W("StagePoint1")->localPosition.x);
  EXPECT_FALSE(GameData::Current().ifPassStage);
}

// ---- The cat -------------------------------------------------------------------

TEST_F(Map, LeftAloneTheCatSleepsAndSnoresEveryFewSeconds) {
  Start();
  h->Sounds();
  // The times sit just on both sides of the limit of ten seconds: 9.8 is short of it, and 0.3 more
  // goes past it. The first snore comes with falling asleep.
  h->Wait(9.8);
  EXPECT_FALSE(menu->isSleep);
  h->Wait(0.3);  // 10 s after the map started
  ASSERT_TRUE(menu->isSleep);
  EXPECT_TRUE(W("CatSleep")->ActiveSelf());
  EXPECT_FALSE(W("CatNormal")->ActiveSelf());
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Snore"), 1);
  // The next snore follows between about 2.3 and 2.4 seconds after the first, so this wait ends
  // just before it and the next one just after.
  h->Wait(2.2);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Snore"), 0);
  h->Wait(0.1);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Snore"), 1);

  // Tapping the cat startles it awake; it falls asleep again 10 s later.
  EXPECT_EQ(h->Tap("MenuCat"), "MenuCat");
  EXPECT_FALSE(menu->isSleep);
  EXPECT_TRUE(W("CatShock")->ActiveSelf());
  EXPECT_FALSE(W("CatSleep")->ActiveSelf());
  h->Wait(0.25);
  EXPECT_FALSE(W("CatShock")->ActiveSelf());
  EXPECT_TRUE(W("CatNormal")->ActiveSelf());
  // Three seconds are longer than the pause between two snores, so silence here means the snoring
  // has stopped with the waking. Together with the waits around it, 0.25 + 3 + 7.1 passes ten
  // seconds again.
  h->Wait(3);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Snore"), 0);
  h->Wait(7.1);
  EXPECT_TRUE(menu->isSleep);
}

TEST_F(Map, TurningThePageWakesTheCatWithAJump) {
  Prefs::SetInt("LastStage", 7);
  GameData::Current().PlayerLastPlayMap = 1;
  Start();
  UntilStandby();
  h->Wait(10.5);
  ASSERT_TRUE(menu->isSleep);
  h->Sounds();
  menu->tapMapR();
  // While the cat jumps, its other poses must be off, including the startled one that a tap would
  // show, or two cats would be seen at once.
  EXPECT_TRUE(W("CatJump")->ActiveSelf());
  EXPECT_FALSE(W("CatSleep")->ActiveSelf());
  EXPECT_FALSE(W("CatShock")->ActiveSelf());
  EXPECT_FALSE(W("CatWait")->ActiveSelf());
  // After 0.2 seconds the jump is near its top at 188, and after 0.45 it is over and the pose is
  // back at 0. Were it left higher, the next jump would start from the wrong height.
  h->Wait(0.2);
  EXPECT_NEAR(W("CatJump")->localPosition.y, 188, 1);
  h->Wait(0.25);
  EXPECT_FALSE(W("CatJump")->ActiveSelf());
  EXPECT_TRUE(W("CatNormal")->ActiveSelf());
  EXPECT_TRUE(W("CatWait")->ActiveSelf());
  EXPECT_NEAR(W("CatJump")->localPosition.y, 0, 1e-3);
  EXPECT_FALSE(menu->isSleep);
  auto sounds = h->Sounds();
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_Jump"), 1);
  EXPECT_EQ(CountOf(sounds, "Sound/SE/SE_Snore"), 0);
  h->Wait(10.2);
  EXPECT_TRUE(menu->isSleep);  // the jump restarted the idle timer
}

TEST_F(Map, TheCatStaysAwakeWhileTheStartMenuIsOpen) {
  Start();
  UntilStandby();
  h->Wait(10.5);
  ASSERT_TRUE(menu->isSleep);
  menu->OpenStartMenu(1);
  EXPECT_TRUE(W("CatShock")->ActiveSelf());
  // Fifteen seconds are well past the idle limit, so the timer cannot be running while this menu
  // is open. Closing it starts the full ten seconds anew: still awake after 9.9, asleep after
  // 10.1.
  h->Wait(15);
  EXPECT_FALSE(menu->isSleep);
  menu->CloseStartMenu();
  h->Wait(9.9);
  EXPECT_FALSE(menu->isSleep);
  h->Wait(0.2);
  EXPECT_TRUE(menu->isSleep);

  // Opened while awake, the menu only restarts the timer.
  menu->StopCatSleep();
  // Lets a startled pose run out, so one seen after the menu opens could only come from the menu.
  h->Wait(0.3);
  menu->OpenStartMenu(1);
  EXPECT_FALSE(W("CatShock")->ActiveSelf());
  // Unlike in the first half, the menu stays open here and the cat still falls asleep, because
  // opening it while the cat is awake restarts the timer and does not stop it.
  h->Wait(10.1);
  EXPECT_TRUE(menu->isSleep);
}

TEST_F(Map, TheWornHatSitsOnAllFourPoses) {
  Prefs::SetInt("CatDeco", 5);
  // The number in the store is also the number of the picture: 5 leads to C5. Each pose has its
  // own hat widget, so all four need the picture or the hat would vanish when the pose changes.
  Start();
  EXPECT_EQ(menu->CurDecoNum, 5);
  for (int i = 1; i <= 4; ++i) {
    Widget* hat = W("CatDeco" + std::to_string(i));
    EXPECT_TRUE(hat->ActiveSelf()) << i;
    EXPECT_EQ(SpriteOf(hat), "LoadImage/Clothes/C5") << i;
  }
  // The new harness starts with an empty store, so no hat is worn and the four widgets must be
  // hidden.
  h = std::make_unique<Harness>();
  Start();
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(W("CatDeco" + std::to_string(i))->ActiveSelf()) << i;
}

// ---- Bar, volumes, captions ----------------------------------------------------------

TEST_F(Map, VolumesFollowTheStoredSwitches) {
  struct Case {
    int volBG, volSE;
    float music, effects;
  } cases[] = {{1, 1, 0.8f, 1.0f}, {0, 1, 0.0f, 1.0f}, {1, 0, 0.8f, 0.0f}};
  for (const Case& c : cases) {
    h = std::make_unique<Harness>();
    Prefs::SetInt("VolBG", c.volBG);
    Prefs::SetInt("VolSE", c.volSE);
    Start();
    EXPECT_FLOAT_EQ(W("BG_AudioPlayer")->audio->Volume(), c.music);
    EXPECT_FLOAT_EQ(W("SE_AudioPlayer")->audio->Volume(), c.effects);
    // Music that is switched off keeps running at volume 0, so this holds in the case with VolBG 0
    // too.
    EXPECT_TRUE(W("BG_AudioPlayer")->audio->IsPlaying());
  }
}

TEST_F(Map, CaptionsFollowTheLanguage) {
  Start();
  EXPECT_EQ(SpriteOf(W("BtnName1")), "UI/Map/BtnUserData_TW");
  EXPECT_EQ(W("GameSupportText")->Text(), "遊戲支援&建議");

  h = std::make_unique<Harness>();
  Prefs::SetInt("UserLan", 1);
  Start();
  const char* cn[] = {"UI/Map/BtnUserData_CN", "UI/Map/BtnWrongWord_CN", "UI/Map/BtnCatRoom_CN", "UI/Map/BtnSetting_CN",
                      "UI/Map/BtnFB_CN"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SpriteOf(W("BtnName" + std::to_string(i + 1))), cn[i]);
  EXPECT_EQ(W("GameSupportText")->Text(), Text_GameMessage::TextCN[28]);
}

TEST_F(Map, TheTopBarSlidesAwayWhileAPanelIsOpen) {
  Start();
  UntilStandby();
  h->Wait(0.3);
  // The bar rests at 280 and waits at 400 while a panel is open; the same two values must come
  // back after closing.
  EXPECT_NEAR(W("UpButtons")->Position().y, 280, 0.5);
  h->Sounds();
  menu->OpenGameOption();
  EXPECT_TRUE(W("GameOption")->ActiveSelf());
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Press2"));
  h->Wait(0.6);
  EXPECT_NEAR(W("UpButtons")->Position().y, 400, 0.5);
  EXPECT_EQ(h->Tap("Set.Close"), "Set.Close");
  EXPECT_FALSE(W("GameOption")->ActiveSelf());
  EXPECT_FALSE(menu->isMenu);
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_Flip"));
  h->Wait(0.6);
  EXPECT_NEAR(W("UpButtons")->Position().y, 280, 0.5);
}

// ---- Fan-page reward and exit box -------------------------------------------------

// The fan page is a grown-up's business: a child who taps its button meets
// the parents' gate and is never asked to go to a social network.
TEST_F(Map, FanPageRewardMovesFromAskingToPaidOnce) {
  h = std::make_unique<Harness>(Harness::Setup::WithLinks());
  Start();
  UntilStandby();
  EXPECT_TRUE(W("FBRewardBtn")->ActiveSelf());
  EXPECT_FALSE(W("FBRedHint")->ActiveSelf());
  // GotFBMoney goes from 0 to 1 when a grown-up says yes and to 2 when the coins are paid. This
  // test covers the first step; the payment is in the next one.
  menu->TapFBReward();
  h->Wait(0.4);
  EXPECT_TRUE(W("Gate.Question")->ActiveInHierarchy()) << "the parents' gate comes first";
  EXPECT_FALSE(W("YesNo.MessageView")->ActiveSelf()) << "nothing is asked of the child";
  EXPECT_EQ(h->Tap("Gate.Back"), "Gate.Back");
  h->Wait(0.4);
  EXPECT_FALSE(W("YesNo.MessageView")->ActiveSelf());
  EXPECT_EQ(Prefs::GetInt("GotFBMoney", 0), 0);
  // Turning back at the gate must leave no trace: nothing stored, and the map taking taps again.
  EXPECT_EQ(menu->MyProcess, P::Standby);

  menu->TapFBReward();
  EXPECT_TRUE(h->PassParentGate());
  EXPECT_TRUE(W("YesNo.MessageView")->ActiveSelf());
  EXPECT_EQ(W("YesNo.MessageText")->Text(), Text_GameMessage::TextTW[27]);
  EXPECT_FALSE(W("YesNo.Money")->ActiveSelf());
  h->Wait(0.4);
  EXPECT_EQ(h->Tap("YesNo.Yes"), "YesNo.Yes");
  // Saying yes does not pay anything yet. It stores that the reward is waiting and shows the red
  // hint; the coins come with the next tap on the button.
  EXPECT_EQ(Prefs::GetInt("GotFBMoney", 0), 1);
  EXPECT_TRUE(W("FBRedHint")->ActiveSelf());
  EXPECT_EQ(Device::LastOpenedURL(), "https://links.test/fan");
  h->Wait(0.3);
  EXPECT_FALSE(W("YesNo.MessageView")->ActiveSelf());
  EXPECT_EQ(menu->MyProcess, P::Standby);
}

TEST_F(Map, AWaitingRewardPaysAThousandCoins) {
  Prefs::SetInt("GotFBMoney", 1);
  Prefs::SetInt("Money", 50);
  Start();
  UntilStandby();
  EXPECT_TRUE(W("FBRewardBtn")->ActiveSelf());
  EXPECT_TRUE(W("FBRedHint")->ActiveSelf());
  h->Sounds();
  menu->TapFBReward();
  EXPECT_FALSE(W("FBRewardBtn")->ActiveSelf());
  EXPECT_TRUE(W("RewardView")->ActiveSelf());
  EXPECT_EQ(W("MoneyText")->Text(), "1000");
  EXPECT_EQ(Prefs::GetInt("Money", 0), 1050);
  EXPECT_EQ(Prefs::GetInt("GotFBMoney", 0), 2);
  // The coins and the mark that they were paid are already saved when the reward shows. Saved
  // later, an app closed in between could lose them or pay twice.
  EXPECT_FALSE(Prefs::Store().Dirty());
  EXPECT_TRUE(Has(h->Sounds(), "Sound/SE/SE_coin"));
  // The gate stays shut until the reward is confirmed, so nothing on the map can be opened behind
  // it.
  EXPECT_EQ(menu->MyProcess, P::wait);
  EXPECT_EQ(h->Tap("RewardOK"), "RewardOK");
  EXPECT_FALSE(W("RewardView")->ActiveSelf());
  EXPECT_EQ(menu->MyProcess, P::Standby);

  h = std::make_unique<Harness>();
  Prefs::SetInt("GotFBMoney", 2);
  Start();
  EXPECT_FALSE(W("FBRewardBtn")->ActiveSelf());
}

TEST_F(Map, TheExitBoxSavesTheStoreAndQuits) {
  Start();
  UntilStandby();
  Prefs::SetInt("Money", 77);
  // Shows that the changed value is not yet saved, so the check after the tap proves the saving.
  // It is the opening of the box that saves, before either answer is given.
  ASSERT_TRUE(Prefs::Store().Dirty());
  EXPECT_EQ(h->Tap("ExitBtn"), "ExitBtn");
  EXPECT_TRUE(W("IfExitView")->ActiveSelf());
  EXPECT_FALSE(Prefs::Store().Dirty());
  EXPECT_EQ(h->Tap("ExitNo"), "ExitNo");
  EXPECT_FALSE(W("IfExitView")->ActiveSelf());
  EXPECT_FALSE(Device::QuitRequested());
  h->Tap("ExitBtn");
  h->Log();
  EXPECT_EQ(h->Tap("ExitYes"), "ExitYes");
  EXPECT_TRUE(Has(h->Log(), "ExitAPP"));
  EXPECT_TRUE(Device::QuitRequested());
  // The request is held by Device and not by the map, so it is taken back here for the sake of
  // later tests.
  Device::ResetQuit();
}

// ---- Layout ------------------------------------------------------------------------

TEST_F(Map, ScreenClassesMoveTheirPieces) {
  {
    // The widths belong to one height: 1280 at 16:9 means 720. So 960 is 4:3, 1152 is 16:10, 1440
    // is 18:9, and 1560 is wider than that.
    Fresh(960);
    Start();
    // The points are 155 apart, from -270 to 350. On this screen they share one height.
    const float xs[] = {-270, -115, 40, 195, 350};
    for (int i = 0; i < 5; ++i) {
      Widget* p = W("StagePoint" + std::to_string(i + 1));
      EXPECT_FLOAT_EQ(p->localPosition.x, xs[i]);
      EXPECT_FLOAT_EQ(p->localPosition.y, -217);
    }
    EXPECT_FLOAT_EQ(W("MenuCat")->localScale.x, 0.65f);
    EXPECT_FLOAT_EQ(W("MenuCat")->localPosition.x, -176);
    EXPECT_FLOAT_EQ(W("StartMenu")->localScale.x, 0.8f);
    EXPECT_FLOAT_EQ(W("TeachView")->localScale.y, 0.83f);
    EXPECT_FLOAT_EQ(W("TalkBub")->localPosition.x, -336);
  }
  struct Case {
    int width;
    const char* label;
    float bgScaleX;
  } cases[] = {{1440, "18:9", 1.15f}, {1152, "16:10", 1.0f}, {1560, "Over 18:9", 1.22f}, {1280, "16:9", 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh(c.width);
    Start();
    // The map logs the class it has chosen. Checking the label as well as the scale tells apart
    // 16:10 and 16:9, which both use a scale of 1.
    EXPECT_TRUE(Has(h->Log(), c.label));
    EXPECT_FLOAT_EQ(W("BG1")->localScale.x, c.bgScaleX);
    EXPECT_FLOAT_EQ(W("BG2")->localScale.x, c.bgScaleX);
  }
}

// The chick's coin offer comes on the second map of a run; it must never sit
// above an open panel and take the taps meant for the panel's controls.
TEST_F(Map, TheChicksOfferNeverTakesAPanelsTaps) {
  Fresh(960);
  ASSERT_TRUE(h->Start("Scene_Title"));  // the title starts the advertising service
  h->Wait(1);
  // The map is started twice in the same harness, because a new harness would begin a new run and
  // the offer would not come. `menu` is looked up anew each time.
  Start();
  h->Wait(1);
  Start();
  UntilStandby();
  h->Wait(2);
  // Asserted, since without the offer on screen the rest would pass without testing anything.
  ASSERT_TRUE(W("RuruAdButton")->ActiveInHierarchy());  // the offer is up
  struct Case {
    const char* open;
    const char* close;
  } cases[] = {{"StageBtns0", "StartClose"}, {"BtnSetting", "Set.Close"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.close);
    if (std::string(c.close) == "Set.Close") UntilStandby();
    ASSERT_EQ(h->Tap(c.open), c.open);
    h->Wait(0.6);
    // ActiveInHierarchy also counts a parent that is switched off, so the check holds whichever
    // widget is used to hide the offer.
    EXPECT_FALSE(W("RuruAdButton")->ActiveInHierarchy());
    EXPECT_EQ(h->Tap(c.close), c.close);
    h->Wait(0.6);
    // The offer is only put aside while the panel is open and must come back once it is closed.
    EXPECT_TRUE(W("RuruAdButton")->ActiveInHierarchy());
  }
  // The teaching panel, opened from the start menu.
  UntilStandby();
  ASSERT_EQ(h->Tap("StageBtns0"), "StageBtns0");
  h->Wait(0.6);
  ASSERT_EQ(h->Tap("TeachBtn"), "TeachBtn");
  h->Wait(0.6);
  EXPECT_FALSE(W("RuruAdButton")->ActiveInHierarchy());
  EXPECT_EQ(h->Tap("Teach.Close"), "Teach.Close");
  h->Wait(0.3);
  EXPECT_EQ(h->Tap("StartClose"), "StartClose");
  // No tap in this whole sequence may have landed on the offer and started an advertisement.
  EXPECT_FALSE(Has(h->Log(), "Ad Show!"));
}

// ---- Talk bubble and blink ----------------------------------------------------------

TEST_F(Map, TalkingAgainSoonShowsOnlyTheLaterLine) {
  Start();
  auto* talk = W("TalkBub")->Get<UI_Talk>();
  ASSERT_NE(talk, nullptr);
  Widget* bubble = W("Talk.TalkObj");
  h->Wait(1.0);
  h->Sounds();
  // A talk shows its line about 2.5 seconds after StartTalk. This second call replaces the map's
  // own talk, which would otherwise have shown its line before the next check.
  talk->StartTalk();
  EXPECT_FLOAT_EQ(bubble->localScale.x, 0);
  h->Wait(2.0);  // 3 s after the map's own talk
  EXPECT_FLOAT_EQ(bubble->localScale.x, 0);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Meow"), 0);
  h->Wait(0.55);
  EXPECT_EQ(CountOf(h->Sounds(), "Sound/SE/SE_Meow"), 1);
  EXPECT_GT(bubble->localScale.x, 0);
  h->Wait(0.5);
  EXPECT_NEAR(bubble->localScale.x, 1, 1e-3);

  // A talk while a line shows hides it at once; the old close does not
  // shrink the new line.
  h->Wait(1.0);
  talk->StartTalk();
  EXPECT_FLOAT_EQ(bubble->localScale.x, 0);
  // The new line is fully shown after 3 seconds, still there after 5, and gone after 6.5. A close
  // left over from the line before would shrink it too early.
  h->Wait(3.0);
  EXPECT_NEAR(bubble->localScale.x, 1, 1e-3);
  h->Wait(2.0);  // the first line's close would have come here
  EXPECT_NEAR(bubble->localScale.x, 1, 1e-3);
  h->Wait(1.5);
  EXPECT_NEAR(bubble->localScale.x, 0, 1e-3);

  // StopTalk leaves a shown line on screen.
  talk->StartTalk();
  h->Wait(3.2);
  // Stopping also cancels the close that is still to come: 8.2 seconds after StartTalk the line
  // stands, where an ordinary one is gone by 6.5.
  talk->StopTalk();
  h->Wait(5);
  EXPECT_NEAR(bubble->localScale.x, 1, 1e-3);
}

TEST_F(Map, TheBubbleIsSizedFromTheLinesWidth) {
  Start();
  auto* talk = W("TalkBub")->Get<UI_Talk>();
  Widget* box = W("Talk.TalkBuble");
  Widget* text = W("Talk.TalkText");
  int longLines = 0;
  for (int k = 0; k < 12; ++k) {
    talk->StartTalk();
    h->Wait(2.55);
    const float pw = TextRenderer::PreferredWidth(text);
    // Lines up to 40 wide do not change the bubble, so no size can be worked out for them here;
    // they are handled further down.
    if (pw <= 40) continue;
    EXPECT_FLOAT_EQ(box->size.x, std::min(static_cast<float>(static_cast<int>(pw) + 86), 300.0f)) << text->Text();
    EXPECT_GE(box->size.y, 128);  // taller only for a line of three rows
    if (pw + 86 >= 300) ++longLines;
  }
  EXPECT_GT(longLines, 0);  // a long line gets the widest bubble

  // A short line keeps the size of the line before it. At the label's own
  // size no line is that short: shrink the type for this talk.
  W("CatNormal")->SetActive(false);  // the blink draws random numbers too
  text->text->size = 12;
  const Vec2 before = box->size;
  int shortLine = -1;
  for (int i = 0; i < static_cast<int>(Text_MainCatTalk::TextTW.size()) && shortLine < 0; ++i) {
    // Measures on a copy of the label's text part, so the search leaves the label itself as it is.
    TextPart t = *text->text;
    t.text = Text_MainCatTalk::TextTW[i];
    if (TextRenderer::PreferredWidth(t) <= 40) shortLine = i;
  }
  ASSERT_GE(shortLine, 0);
  uint32_t seed = 1;
  for (; seed < 100000; ++seed) {
    Random::Seed(seed);
    // Looks for a seed whose first draw is the short line. The range has to be the one the talk
    // draws from, or the seed would lead to another line; the comparison of the text below would
    // show that.
    if (Random::Range(0, 72) == shortLine) break;
  }
  talk->StartTalk();
  // The seed is set just before the line is drawn at about 2.5 seconds, so that the talk's draw is
  // the first one after it. Set earlier, another draw could come in between and shift the result.
  h->Wait(2.4);
  Random::Seed(seed);
  h->Wait(0.15);
  ASSERT_EQ(text->Text(), Text_MainCatTalk::TextTW[shortLine]);
  EXPECT_TRUE(box->size == before);
}

TEST_F(Map, EveryLineFitsInsideItsBubble) {
  for (const char* lan : {"TW", "CN"}) {
    SCOPED_TRACE(lan);
    GameData::Current().UserLanguage = std::string(lan);
    Start();
    auto* talk = W("TalkBub")->Get<UI_Talk>();
    Widget* box = W("Talk.TalkBuble");
    Widget* text = W("Talk.TalkText");
    for (int n = 0; n < static_cast<int>(Text_MainCatTalk::TextTW.size()); ++n) {
      // Shows the line by its number at once, without the random draw and the delay, so the whole
      // table can be checked. The number is the same in both languages.
      talk->ShowLine(n);
      SCOPED_TRACE(text->Text());
      float w = 0, ht = 0;
      TextRenderer::Measure(text, w, ht);
      EXPECT_LE(w, text->size.x + 0.5f);
      EXPECT_LE(ht, text->size.y + 0.5f);
      // The text's rectangle sits inside the bubble, clear of its rim.
      EXPECT_LE(text->size.x, box->size.x - 20);
      // The offset counts twice because the text is shifted from the middle: a text 60 high moved
      // by 10 needs a bubble of 80 to stay inside on the side it moved towards.
      EXPECT_LE(text->size.y + 2 * std::abs(text->localPosition.y), box->size.y);
    }
  }
}

TEST_F(Map, TheCatBlinksBrieflyNowAndThen) {
  Start();
  // A sleeping cat hides the awake pose and with it the blinking, which would leave gaps in the
  // half minute watched here.
  menu->StopCatGoSleep();  // awake all the time
  Widget* eyes = W("CatBlink");
  auto* blink = W("CatNormal")->Get<UI_Blink>();
  ASSERT_NE(blink, nullptr);
  double firstShown = -1, shownFor = 0, longest = 0;
  int blinks = 0;
  bool was = false;
  // Thirty seconds, frame by frame. A blink is counted when the eyes first show, and its length is
  // added up until they are hidden again.
  for (int f = 0; f < 60 * 30; ++f) {
    h->Frames(1);
    const bool on = eyes->ActiveSelf();
    if (on) shownFor += 1.0 / 60;
    if (on && !was) {
      ++blinks;
      if (firstShown < 0) firstShown = f / 60.0;
    }
    if (!on && was) {
      longest = std::max(longest, shownFor);
      shownFor = 0;
    }
    was = on;
  }
  // The first blink comes between 2 and 8 seconds, with a tenth allowed on each side for counting
  // in frames.
  EXPECT_GE(firstShown, 1.9);
  EXPECT_LE(firstShown, 8.1);
  EXPECT_GE(blinks, 3);
  EXPECT_LE(longest, 0.22);
  EXPECT_LE(blink->actNum, 12);
}

TEST_F(Map, ABlinkCutShortKeepsItsCountAndBlinksAsANineWhenShownAgain) {
  Start();
  menu->StopCatGoSleep();
  Widget* eyes = W("CatBlink");
  Widget* cat = W("CatNormal");
  auto* blink = cat->Get<UI_Blink>();
  // Hidden before the count is set, so that showing the cat again is what acts on the 12. That
  // adds 1 to 4, goes over twelve and closes the eyes at once.
  cat->SetActive(false);
  blink->actNum = 12;  // as if hidden just before a double blink
  cat->SetActive(true);
  EXPECT_TRUE(eyes->ActiveSelf());  // 13..16: over twelve
  // Still closed after 0.1 seconds and open again after 0.17: one blink, after which the count
  // starts from 0.
  h->Wait(0.1);
  EXPECT_TRUE(eyes->ActiveSelf());
  h->Wait(0.07);
  EXPECT_FALSE(eyes->ActiveSelf());
  EXPECT_EQ(blink->actNum, 0);
}

}  // namespace
