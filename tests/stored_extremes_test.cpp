// A settings file where every key the game reads holds the same extreme
// value (the least and the greatest 32-bit number, -1, 0): every screen
// opens, a round is played and paid, a hat is tried in the cat room, and
// nothing wraps round. Under the asan preset the sanitizers check every
// sum and index on the way; here the values the game stores back are
// checked against the ranges it keeps.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/Harness.h"
#include "support/play_Rounds.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every key of the settings catalogue, each stage's keys from 0 to 41
// (one either side of the stages), and the word-pack keys.
json EveryKey(int32_t v) {
  json keys = json::object();
  for (const char* k : {"FirstLanDetect", "UserLan", "VolBG", "VolSE", "Money", "CatDeco", "LastStage", "M1LastStage",
                        "M2LastStage", "GotFBMoney", "PlayTimes", "IfGoReview", "WordPack", "WordPackName",
                        "NotebookLetGo"})
    keys[k] = v;
  for (int n = 0; n <= 33; ++n) keys["BuyItem" + std::to_string(n)] = v;
  for (int n = 1; n <= 4; ++n) keys["WordPackName" + std::to_string(n)] = v;
  for (const char* prefix : {"M1Star", "Star_Nor", "M2Star", "M4Star", "M1Score", "Score_Nor", "M2Score", "M4Score"})
    for (int s = 0; s <= 41; ++s) keys[prefix + std::to_string(s)] = v;
  return keys;
}

class StoredExtremes : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pimo-extremes-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    std::ofstream(dir / "settings.json") << EveryKey(GetParam()).dump();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_P(StoredExtremes, EveryScreenAndARoundKeepTheValuesInRange) {
  const int32_t v = GetParam();
  Harness::Setup setup;
  setup.dataDir = dir.string();
  Harness h(setup);
  PlayRounds p([&](const std::string& line) { return h.Cmd(line); }, 7);
  auto pref = [&](const std::string& key) { return p.Cmd("pref " + key)["value"]; };

  for (const char* scene : {"Scene_Title", "Scene_Loading", "Scene_Menu", "Scene_CatRoom", "Scene_UserData",
                            "Scene_WrongWord", "Scene_GameMode1", "Scene_GameMode2", "Scene_GameMode3", "Scene_Empty",
                            "Scene_Parents"}) {
    SCOPED_TRACE(scene);
    ASSERT_FALSE(p.Cmd(std::string("start ") + scene).contains("error"));
    p.Cmd("wait 1.5");
    EXPECT_EQ(h.Errors(), std::vector<std::string>{});
  }

  // A hat bought in the cat room: only a balance that covers it pays.
  p.Cmd("start Scene_CatRoom");
  p.Cmd("wait 1");
  p.Cmd("tap Slot32");
  p.Cmd("wait 0.4");
  p.Cmd("tap Msg.Yes");
  p.Cmd("wait 0.4");
  const int64_t afterBuying = pref("Money").get<int64_t>();
  if (v <= 0) {
    EXPECT_NE(pref("BuyItem32"), 1) << "nothing to pay with";
    EXPECT_EQ(afterBuying, v) << "a refused purchase changes nothing";
  } else {
    EXPECT_EQ(pref("BuyItem32"), 1);
    EXPECT_EQ(afterBuying, 999'999'999 - 9999);
  }

  // Stage 1 is open whatever "LastStage" says; its round pays coins.
  p.Cmd("start Scene_Menu");
  ASSERT_TRUE(p.MapReady()) << p.LastError();
  EXPECT_EQ(p.Cmd("get StageBtns0")["interactable"], true);
  ASSERT_TRUE(p.StartStage(1, 1)) << p.LastError();
  ASSERT_TRUE(p.PlayRound(1.0)) << p.LastError();
  ASSERT_TRUE(p.Until([&] { return p.Scene() == "Scene_Menu"; }, 10));
  p.Cmd("wait 2");
  const int64_t money = pref("Money").get<int64_t>();
  EXPECT_GE(money, 0);
  EXPECT_LE(money, 999'999'999);
  EXPECT_GT(money, v <= 0 ? 0 : afterBuying) << "the round paid";
  const int64_t played = pref("PlayTimes").get<int64_t>();
  EXPECT_GE(played, 2);
  EXPECT_LE(played, 999'999'999);
  // Read as stage 1 when below it, so the won round opens stage 2; a value
  // above the stages reads as all open and is left as it is.
  EXPECT_EQ(pref("LastStage").get<int64_t>(), v <= 1 ? 2 : v);
  const int64_t stars = pref("M1Star1").get<int64_t>();
  EXPECT_GE(stars, v <= 0 ? 1 : v) << "a won round's stars are kept";

  // The totals of the player-info screen, from the same keys.
  p.Cmd("start Scene_UserData");
  p.Cmd("wait 1");
  EXPECT_EQ(h.Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryKeyAt, StoredExtremes, ::testing::Values(INT_MIN, -1, 0, INT_MAX),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           switch (info.param) {
                             case INT_MIN: return std::string("IntMin");
                             case -1: return std::string("MinusOne");
                             case 0: return std::string("Zero");
                             default: return std::string("IntMax");
                           }
                         });

}  // namespace
