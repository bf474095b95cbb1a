// Screens and a change of the window's size: every screen fits the new
// screen class at once (not only at the next scene), and going back to the
// old size gives back exactly the old layout.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Engine/Scene/Widget.h"
#include "Script/Data/GameData.h"
#include "Script/Data/VocabularyData.h"
#include "support/Harness.h"

namespace {

struct Snapshot {
  std::string name;
  Vec3 world, scale;
  Vec2 size;
};

// World places, scales and sizes of the named widgets.
std::vector<Snapshot> Take(Harness& h, const std::vector<std::string>& names) {
  std::vector<Snapshot> out;
  for (const auto& n : names) {
    Widget* w = h.W(n);
    EXPECT_NE(w, nullptr) << n;
    if (w) out.push_back({n, w->Position(), w->LossyScale(), w->size});
  }
  return out;
}

void ExpectSame(const std::vector<Snapshot>& a, const std::vector<Snapshot>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].name);
    EXPECT_NEAR(a[i].world.x, b[i].world.x, 0.01);
    EXPECT_NEAR(a[i].world.y, b[i].world.y, 0.01);
    EXPECT_NEAR(a[i].scale.x, b[i].scale.x, 1e-4);
    EXPECT_NEAR(a[i].scale.y, b[i].scale.y, 1e-4);
    EXPECT_NEAR(a[i].size.x, b[i].size.x, 0.01);
  }
}

bool OnCanvas(Harness& h, const std::string& name) {
  Widget* w = h.W(name);
  const Vec2 c = h.CurrentScene()->canvas * 0.5f;
  const Vec3 p = w->Position();
  const Vec3 s = w->LossyScale();
  return p.x - w->size.x * s.x * 0.5f >= -c.x && p.x + w->size.x * s.x * 0.5f <= c.x;
}

}  // namespace

TEST(Fit, TheMapFitsEachNewSizeAndComesBackUnchanged) {
  Harness h;
  ASSERT_TRUE(h.Start("Scene_Menu"));
  h.Wait(2);
  const std::vector<std::string> pieces = {"ArrowR",    "ArrowL",      "BtnUserData", "BtnSetting",
                                           "MenuCat",   "StagePoint1", "StagePoint5", "MoneyPos",
                                           "FBGiftPos", "StartMenu",   "TeachView",   "BG1"};
  const auto before = Take(h, pieces);

  h.Resize(960, 720);
  h.Frames(1);
  EXPECT_EQ(GameData::GetScreenClass(), ScreenClass::W4_3);
  EXPECT_FLOAT_EQ(h.W("ArrowR")->localPosition.x, 356);
  EXPECT_FLOAT_EQ(h.W("MenuCat")->localScale.x, 0.65f);
  EXPECT_FLOAT_EQ(h.W("StagePoint1")->localPosition.y, -217);
  // The settings pill stays in its corner, clear of the coin counter.
  EXPECT_TRUE(OnCanvas(h, "BtnSetting"));
  EXPECT_TRUE(OnCanvas(h, "ArrowR"));

  // Full screen on and off again (a wider window and back): nothing stays shifted.
  h.Resize(1600, 720);
  h.Frames(1);
  EXPECT_TRUE(OnCanvas(h, "BtnSetting"));
  EXPECT_NEAR(h.W("BtnSetting")->Position().x, 800 - 108, 0.01);
  h.Resize(1280, 720);
  h.Frames(1);
  ExpectSame(before, Take(h, pieces));
}

TEST(Fit, ARunningQuizFitsTheNewSize) {
  Harness h;
  GameData::Current().CurStage = 1;
  GameData::Current().QuestionData.LoadData(1);
  ASSERT_TRUE(h.Start("Scene_GameMode1"));
  h.Wait(4);
  const std::vector<std::string> pieces = {"AnswerArea", "Answer1", "Answer4", "TimeArea", "BG", "SoundBtn"};
  const auto before = Take(h, pieces);
  h.Resize(960, 720);
  h.Frames(1);
  EXPECT_FLOAT_EQ(h.W("AnswerArea")->localScale.x, 0.86f);
  EXPECT_FLOAT_EQ(h.W("Answer1")->localPosition.x, -375);
  EXPECT_TRUE(OnCanvas(h, "Answer1"));
  EXPECT_TRUE(OnCanvas(h, "Answer4"));
  h.Resize(2560, 1440);  // 16:9 again, at twice the pixels
  h.Frames(1);
  ExpectSame(before, Take(h, pieces));
}

// A screen with no layout of its own (the loading screen) still hands the
// new screen class to the quiz it opens.
TEST(Fit, ASizeChangeOnTheLoadingScreenReachesTheQuiz) {
  Harness h;
  GameData::Current().CurStage = 1;
  GameData::Current().GameMode = 1;
  ASSERT_TRUE(h.Start("Scene_Loading"));
  h.Frames(2);
  h.Resize(960, 720);
  for (int i = 0; i < 300 && h.SceneName() != "Scene_GameMode1"; ++i) h.Frames(1);
  ASSERT_EQ(h.SceneName(), "Scene_GameMode1");
  h.Frames(1);
  EXPECT_EQ(GameData::GetScreenClass(), ScreenClass::W4_3);
  EXPECT_FLOAT_EQ(h.W("AnswerArea")->localScale.x, 0.86f);
}

TEST(Fit, TheTitleAfterItsIntroMovesItsPiecesToTheNewPlaces) {
  Harness h;
  ASSERT_TRUE(h.Start("Scene_Title"));
  h.Wait(3);
  h.Resize(960, 720);
  h.Frames(1);
  EXPECT_TRUE(h.W("Cat")->size == Vec2(230, 230));
  EXPECT_NEAR(h.W("Cat")->Position().x, -350, 0.5);
  EXPECT_NEAR(h.W("BG")->Position().y, 131, 0.5);
  EXPECT_FLOAT_EQ(h.W("VerNum")->localPosition.x, 380);
  h.Resize(1280, 720);
  h.Frames(1);
  EXPECT_TRUE(h.W("Cat")->size == Vec2(300, 300));
  EXPECT_NEAR(h.W("Cat")->Position().x, -420, 0.5);
  EXPECT_NEAR(h.W("BG")->Position().y, 246, 0.5);
  EXPECT_FLOAT_EQ(h.W("VerNum")->localPosition.x, 520);
}

// A new size while the intro is still bringing its pieces in: each ends at
// its place for the new size, so no band of the screen stays empty.
TEST(Fit, TheTitleResizedDuringItsIntroEndsWithEveryPieceInPlace) {
  for (double at : {0.2, 0.8, 1.5, 2.0}) {
    SCOPED_TRACE(at);
    Harness h;
    ASSERT_TRUE(h.Start("Scene_Title"));
    h.Wait(at);
    h.Resize(960, 720);
    h.Wait(4);
    EXPECT_NEAR(h.W("BG")->Position().y, 131, 0.5);
    EXPECT_NEAR(h.W("Cat")->Position().x, -350, 0.5);
    EXPECT_NEAR(h.W("Logo")->Position().y, 150, 0.5);
    EXPECT_NEAR(h.W("StartButton")->Position().y, -188, 0.5);
  }
}

namespace {

// Every widget the scene lays out per screen class, as it stands now.
std::vector<Snapshot> LaidOut(Harness& h) {
  std::vector<std::string> names;
  std::function<void(Widget*)> walk = [&](Widget* w) {
    if (w->layout && !w->layout->byClass.empty()) names.push_back(w->name);
    for (auto& c : w->Children()) walk(c.get());
  };
  walk(h.CurrentScene()->Root());
  return Take(h, names);
}

struct ScreenCase {
  const char* scene;
  int gameMode;
  double settle;  // seconds until the screen's opening has played
};

void StartScreen(Harness& h, const ScreenCase& c) {
  GameData::Current().CurStage = 1;
  GameData::Current().GameMode = c.gameMode;
  GameData::Current().QuestionData.LoadData(1);
  ASSERT_TRUE(h.Start(c.scene));
  h.Wait(c.settle);
}

}  // namespace

// A size change gives what a start at that size gives, through all six
// classes in turn, and coming back to the first size gives the first layout.
TEST(Fit, EveryScreenFitsEachClassAsIfItHadStartedThere) {
  const ScreenCase screens[] = {
      {"Scene_Title", 1, 3.5},   {"Scene_Menu", 1, 2.5},    {"Scene_CatRoom", 1, 1},    {"Scene_UserData", 1, 1},
      {"Scene_WrongWord", 1, 1}, {"Scene_GameMode1", 1, 4}, {"Scene_GameMode2", 22, 4}, {"Scene_GameMode3", 4, 4},
  };
  const int widths[] = {960, 1080, 1152, 1440, 1560, 1280};
  for (const ScreenCase& c : screens) {
    SCOPED_TRACE(c.scene);
    std::map<int, std::vector<Snapshot>> started;
    for (int w : widths) {
      Harness::Setup s;
      s.width = w;
      Harness h(s);
      StartScreen(h, c);
      started[w] = LaidOut(h);
      ASSERT_FALSE(started[w].empty());
    }
    Harness h;
    StartScreen(h, c);
    for (int w : widths) {
      SCOPED_TRACE(w);
      h.Resize(w, 720);
      h.Frames(1);
      ExpectSame(started[w], LaidOut(h));
    }
  }
}
