// A new player's first round, driven only through the script driver's
// commands: the title, the map, stage 1 in the picture quiz answered right
// and fast, the result page, back on the map with three stars counted up
// and stage 2 opened, then the language changed to simplified Chinese.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Harness.h"

namespace {

using nlohmann::json;

struct FirstRound : ::testing::Test {
  Harness h;
  json Get(const std::string& name) { return h.Cmd("get " + name); }
  json Screen() { return h.Cmd("state")["Screen"]; }
  std::string Scene() { return h.Cmd("scene")["scene"].get<std::string>(); }
  void Wait(double s) { h.Cmd("wait " + std::to_string(s)); }
  // Waits (in steps of `step`) until the running scene is `name`.
  bool UntilScene(const std::string& name, double limit, double step = 0.1) {
    for (double t = 0; t < limit; t += step) {
      if (Scene() == name) return true;
      Wait(step);
    }
    return Scene() == name;
  }
  int Count(const json& sounds, const std::string& clip) {
    int n = 0;
    for (const auto& s : sounds["sounds"])
      if (s["clip"] == clip) ++n;
    return n;
  }
};

TEST_F(FirstRound, TitleToMapToRoundAndBackInBothScripts) {
  ASSERT_EQ(h.Cmd("start")["scene"], "Scene_Title");
  EXPECT_TRUE(h.Errors().empty());
  Wait(2.6);
  EXPECT_EQ(h.Cmd("tap StartButton")["hit"], "StartButton");
  ASSERT_TRUE(UntilScene("Scene_Menu", 3));
  EXPECT_TRUE(h.Errors().empty());
  Wait(0.8);
  EXPECT_EQ(Get("BtnName1")["sprite"], "UI/Map/BtnUserData_TW");

  // Stage 1, the picture quiz.
  EXPECT_EQ(h.Cmd("tap StageBtns0")["hit"], "StageBtns0");
  Wait(0.4);
  EXPECT_EQ(Get("StageNum")["text"], "Stage 1");
  EXPECT_EQ(h.Cmd("tap BtnMode1")["hit"], "BtnMode1");
  Wait(0.6);
  h.Cmd("sounds");
  EXPECT_EQ(h.Cmd("tap StartBtn")["hit"], "StartBtn");
  ASSERT_TRUE(UntilScene("Scene_Loading", 1.5));
  ASSERT_TRUE(UntilScene("Scene_GameMode1", 2.5));
  EXPECT_TRUE(h.Errors().empty());

  // Every question answered right as soon as it can be.
  int answered = 0;
  for (int f = 0; f < 60 * 90 && answered < 10; ++f) {
    json s = Screen();
    if (s["MyProcess"] == "Question") {
      const int id = s["AnswerId"].get<int>();
      EXPECT_EQ(h.Cmd("tap AnswerBtn" + std::to_string(id))["hit"], "AnswerBtn" + std::to_string(id));
      ++answered;
    }
    h.Cmd("frames 1");
  }
  ASSERT_EQ(answered, 10);
  EXPECT_EQ(h.Cmd("state")["AnsResultData"]["CorrectCount"], 10);

  // Through the result page to its review and out.
  bool reviewing = false;
  for (int k = 0; k < 60 && !reviewing; ++k) {
    Wait(0.5);
    json r = Screen()["ResultPage"];
    if (r["MyProcess"] == "WordReview")
      reviewing = true;
    else if (r["MyProcess"] == "Result")
      h.Cmd("tap ButToReview");
  }
  ASSERT_TRUE(reviewing);
  EXPECT_EQ(Screen()["ResultPage"]["result_star"], 3);
  Wait(0.5);
  h.Cmd("tap ReviewExit");
  ASSERT_TRUE(UntilScene("Scene_Menu", 3, 1.0 / 60));
  EXPECT_TRUE(h.Errors().empty());
  h.Cmd("sounds");

  // Back on the map: three stars counted up on point 1, stage 2 opens.
  EXPECT_EQ(h.Cmd("pref LastStage")["value"], 2);
  Wait(3.5);
  json sounds = h.Cmd("sounds");
  EXPECT_EQ(Count(sounds, "Sound/SE/SE_AddStar"), 3);
  EXPECT_EQ(Count(sounds, "Sound/SE/SE_Boom"), 1);
  EXPECT_EQ(Get("PointStarImage0")["sprite"], "UI/Map/StarSum3");
  EXPECT_EQ(Get("PointImage1")["sprite"], "LoadImage/StagePoint/StagePoint1");
  EXPECT_EQ(Get("StageBtns1")["interactable"], true);
  EXPECT_EQ(Get("PointStarImage1")["active"], true);
  EXPECT_EQ(Get("ShineObj")["active"], true);
  EXPECT_EQ(Screen()["MyProcess"], "Standby");
  json menuState = h.Cmd("state")["Main_Menu"];
  EXPECT_EQ(menuState["TempOldStageStar"], 3);
  EXPECT_EQ(menuState["TempNewStageStar"], 3);

  // Simplified Chinese from the settings panel.
  EXPECT_EQ(h.Cmd("tap BtnSetting")["hit"], "BtnSetting");
  Wait(0.3);
  EXPECT_EQ(h.Cmd("tap Set.ImageCurLan")["hit"], "Set.ImageCurLan");
  EXPECT_EQ(h.Cmd("tap Set.LanCN")["hit"], "Set.LanCN");
  ASSERT_TRUE(UntilScene("Scene_Loading", 0.5, 1.0 / 60));
  ASSERT_TRUE(UntilScene("Scene_Menu", 1.5));
  EXPECT_TRUE(h.Errors().empty());
  Wait(0.6);
  EXPECT_EQ(h.Cmd("pref UserLan")["value"], 1);
  EXPECT_EQ(Get("BtnName1")["sprite"], "UI/Map/BtnUserData_CN");
  EXPECT_EQ(Get("BtnName4")["sprite"], "UI/Map/BtnSetting_CN");
  EXPECT_EQ(Get("GameSupportText")["text"], "游戏支援&建议");
  // The map is back on the page of the round, stage 2 still open.
  EXPECT_EQ(Get("StageNum1")["text"], "1");
  EXPECT_EQ(Get("StageBtns1")["interactable"], true);
}

}  // namespace
