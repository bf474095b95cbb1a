// A player's afternoon, through the script driver only: buy and wear a hat,
// see it on the map and in a round, miss words in two rounds, page through
// the notebook, replay it by spelling and come back to it, then read the
// totals on the player-info screen.
#include <gtest/gtest.h>

#include <functional>

#include "support/Harness.h"

namespace {

using nlohmann::json;

struct Afternoon : ::testing::Test {
  Harness h;

  json Cmd(const std::string& line) {
    json j = h.Cmd(line);
    EXPECT_FALSE(j.contains("error")) << line << ": " << j.dump();
    return j;
  }
  std::string Scene() { return Cmd("scene")["scene"].get<std::string>(); }
  json Screen() { return Cmd("state")["Screen"]; }
  json Get(const std::string& name) { return Cmd("get " + name); }
  // Steps a tenth of a second at a time until `done` holds; false after `limit` seconds.
  bool Until(const std::function<bool()>& done, double limit) {
    for (double t = 0; t < limit; t += 0.1) {
      if (done()) return true;
      Cmd("wait 0.1");
    }
    return done();
  }
  // True once the scene runs and has had its first frame.
  bool ReachScene(const std::string& name, double limit = 5) {
    if (!Until([&] { return Scene() == name; }, limit)) return false;
    Cmd("frames 1");
    return true;
  }
  // Taps through hit testing and checks that the control itself took it (not a fade above it).
  void Tap(const std::string& name) {
    json j = Cmd("tap " + name);
    EXPECT_TRUE(j["hit"] == name || (j["hit"].is_string() && j["hit"].get<std::string>().rfind(name + ".", 0) == 0))
        << name << " was covered by " << j["hit"];
  }
  // The map takes taps once its gate is open and its fade has cleared.
  void MapReady() {
    ASSERT_TRUE(Until([&] { return Screen().value("MyProcess", "") == "Standby"; }, 8));
    Cmd("wait 1");
  }
  // Picture quiz: the first `right` questions answered right, the rest left to run out of time.
  void PlayPictureRound(int right) {
    for (int q = 0; q < 10; ++q) {
      ASSERT_TRUE(Until([&] { return Screen().value("MyProcess", "") == "Question"; }, 20)) << "question " << q;
      if (q < right) Tap("AnswerBtn" + std::to_string(Screen()["AnswerId"].get<int>()));
      else ASSERT_TRUE(Until([&] { return Screen().value("MyProcess", "") != "Question"; }, 12));
    }
  }
  // From the result page to wherever the round returns.
  void LeaveResultPage() {
    ASSERT_TRUE(Until([&] { return Get("ButToReview")["active"] == true; }, 30));
    ASSERT_TRUE(Until([&] {
      h.Cmd("tap ButToReview");
      return Get("ReviewExit")["active"] == true;
    }, 10));
    const std::string round = Scene();
    ASSERT_TRUE(Until([&] {
      if (Scene() == round) h.Cmd("tap ReviewExit");
      return Scene() != round;
    }, 10));
  }
  void StartStage1PictureRound() {
    MapReady();
    Tap("StageBtns0");
    Cmd("wait 0.6");
    Tap("BtnMode1");
    Cmd("wait 0.6");
    Tap("StartBtn");
    ASSERT_TRUE(ReachScene("Scene_GameMode1", 8));
  }
  int Pref(const std::string& key) {
    json j = Cmd("pref " + key);
    return j["value"].is_null() ? 0 : j["value"].get<int>();
  }
};

TEST_F(Afternoon, HatNotebookReplayAndTotals) {
  Cmd("setpref Money 3000");
  Cmd("start Scene_Menu");
  MapReady();

  // The cat room: buy hat 4, put it on, leave.
  Tap("BtnCatRoom");
  ASSERT_TRUE(ReachScene("Scene_CatRoom"));
  Cmd("wait 0.5");
  Tap("Slot4");
  Cmd("wait 0.4");
  Tap("Msg.Yes");
  EXPECT_EQ(Pref("Money"), 1800);
  EXPECT_EQ(Pref("BuyItem4"), 1);
  Cmd("wait 0.4");
  Tap("Msg.OK");
  EXPECT_EQ(Get("CatDeco1")["sprite"], "LoadImage/Clothes/C4");
  Cmd("wait 0.4");
  Tap("BackMenuBtn");
  ASSERT_TRUE(ReachScene("Scene_Menu"));
  MapReady();
  EXPECT_EQ(Pref("CatDeco"), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Get("CatDeco" + std::to_string(i))["sprite"], "LoadImage/Clothes/C4") << i;

  // Two picture rounds of stage 1 with misses; the cat wears the hat there too.
  StartStage1PictureRound();
  EXPECT_EQ(Get("CatDeco1")["sprite"], "LoadImage/Clothes/C4");
  PlayPictureRound(3);
  LeaveResultPage();
  ASSERT_TRUE(ReachScene("Scene_Menu", 8));
  StartStage1PictureRound();
  PlayPictureRound(0);
  LeaveResultPage();
  ASSERT_TRUE(ReachScene("Scene_Menu", 8));
  MapReady();
  const json book = Cmd("state")["WrongWord"];
  const int words = int(book["EnglishList"].size());
  ASSERT_EQ(words, 10);  // stage 1's ten words, the three right ones missed in the second round

  // The notebook: two pages, then a spelling replay that comes back here.
  Tap("BtnWrongWord");
  ASSERT_TRUE(ReachScene("Scene_WrongWord"));
  EXPECT_EQ(Get("PageNumText")["text"], "1/2");
  EXPECT_EQ(Get("WrongWords0.EngText")["text"], book["EnglishList"][0]);
  Cmd("wait 0.6");
  Tap("ButtonR");
  EXPECT_EQ(Get("PageNumText")["text"], "2/2");
  EXPECT_EQ(Get("WrongWords3.EngText")["text"], book["EnglishList"][9]);
  EXPECT_EQ(Get("WrongWords4")["active"], false);
  Tap("ButtonL");
  EXPECT_EQ(Get("PageNumText")["text"], "1/2");
  Tap("ReplayBtn");
  Cmd("wait 0.4");
  Tap("ModeBtn2");
  ASSERT_TRUE(ReachScene("Scene_GameMode2", 8));
  EXPECT_EQ(Cmd("state")["GameData"]["IfPLayWrongWord"], true);
  EXPECT_EQ(Cmd("state")["GameData"]["GameMode"], 2);
  // Spell nothing: every word runs out of time.
  ASSERT_TRUE(Until([&] { return Get("ButToReview")["active"] == true; }, 200));
  LeaveResultPage();
  ASSERT_TRUE(ReachScene("Scene_WrongWord", 8));
  EXPECT_EQ(Cmd("state")["GameData"]["IfPLayWrongWord"], false);

  // The player info: the totals of what was stored.
  Cmd("wait 0.6");
  Tap("BackBtn");
  ASSERT_TRUE(ReachScene("Scene_Menu"));
  MapReady();
  Tap("BtnUserData");
  ASSERT_TRUE(ReachScene("Scene_UserData"));
  const int stars = Pref("M1Star1"), score = Pref("M1Score1");
  EXPECT_GT(score, 0);  // three right answers scored
  EXPECT_EQ(Get("StarNumM1")["text"], std::to_string(stars));
  EXPECT_EQ(Get("AllStars")["text"], std::to_string(stars));
  EXPECT_EQ(Get("AllScores")["text"], std::to_string(score));
  EXPECT_EQ(Get("StarNumM2")["text"], "0");
  EXPECT_EQ(Get("CompeleteM2")["text"], "0%");
  EXPECT_EQ(Get("Money.MoneyText")["text"], std::to_string(Pref("Money")));
  EXPECT_EQ(Get("CatDeco1")["sprite"], "LoadImage/Clothes/C4");
}

}  // namespace
