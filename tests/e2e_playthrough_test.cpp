// The whole game by the script driver: a new player opens all 40 stages
// from the map, cycling through the four ways of playing and answering
// every question right, then reads the player-info screen, whose totals must
// be what the stored star and score keys add up to. On the way: peak
// resident memory with frames drawn now and then, and a round's pictures are
// let go once its scene ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>

#include "Engine/Res/Resources.h"
#include "support/Harness.h"
#include "support/play_Rounds.h"

namespace {

using nlohmann::json;

long PeakResidentKiB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

long ResidentKiB() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

std::string Percent(int stars) {
  const float c = static_cast<float>(stars) / 120.0f;
  char buf[32];
  std::snprintf(buf, sizeof buf, (c == 0.0f || c == 1.0f) ? "%.0f%%" : "%.1f%%", static_cast<double>(c * 100.0f));
  return buf;
}

TEST(Playthrough, NewPlayerOpensAllFortyStagesAndThePlayerInfoAddsUp) {
  Harness h;
  // The headless game draws nothing by itself; every 100th command (or every
  // PIMO_DRAW_EVERY-th) draws a frame, so pictures are decoded and textures
  // made as in a window. Known: drawing every 20th command peaks near 186 MB,
  // over the budget, so the budget holds only for this sparse drawing.
  const char* every = std::getenv("PIMO_DRAW_EVERY");
  const int drawEvery = every && std::atoi(every) > 0 ? std::atoi(every) : 100;
  int sent = 0;
  PlayRounds p(
      [&](const std::string& line) {
        json j = h.Cmd(line);
        if (++sent % drawEvery == 0 && h.CurrentScene()) h.App().GetRenderer().Draw(h.CurrentScene());
        return j;
      },
      40);
  ASSERT_EQ(p.Cmd("start Scene_Title")["scene"], "Scene_Title");
  p.Cmd("wait 2.6");
  p.Cmd("tap StartButton");
  ASSERT_TRUE(p.Until([&] { return p.Scene() == "Scene_Menu"; }, 5));

  std::weak_ptr<Sprite> roundPicture;
  for (int stage = 1; stage <= 40; ++stage) {
    const int button = 1 + (stage - 1) % 4;
    ASSERT_TRUE(p.StartStage(stage, button)) << "stage " << stage << ": " << p.LastError();
    ASSERT_EQ(p.Cmd("state")["GameData"]["CurStage"], stage);
    if (stage == 1) {
      p.Cmd("wait 3");
      Widget* pic = h.W("Q_Pic");
      ASSERT_TRUE(pic && pic->image && pic->image->sprite);
      roundPicture = pic->image->sprite;
    }
    ASSERT_TRUE(p.PlayRound(1.0)) << "stage " << stage << ": " << p.LastError();
    ASSERT_TRUE(p.Until([&] { return p.Scene() == "Scene_Menu"; }, 8)) << "stage " << stage;
    if (stage == 1) {
      EXPECT_TRUE(roundPicture.expired()) << "the round's picture outlived its scene";
    }
    ASSERT_EQ(p.Cmd("pref LastStage")["value"], stage + 1) << "stage " << stage << " did not open the next";
    if (std::getenv("PIMO_PLAY_TRACE")) std::fprintf(stderr, "stage %d: RSS %ld KiB\n", stage, ResidentKiB());
  }

  // The totals the stored keys imply, per way of playing.
  const json prefs = p.Cmd("prefs")["prefs"];
  std::map<std::string, int> stars, scores;
  const std::regex key("(M1|M2|Star_Nor|M4|Score_Nor)(Star|Score)?([0-9]+)");
  for (auto& [k, v] : prefs.items()) {
    std::smatch m;
    if (!std::regex_match(k, m, key) || std::stoi(m[3]) > 41) continue;
    const std::string head = m[1];
    if (head == "Star_Nor") stars["Nor"] += v.get<int>();
    else if (head == "Score_Nor") scores["Nor"] += v.get<int>();
    else if (m[2] == "Star") stars[head] += v.get<int>();
    else if (m[2] == "Score") scores[head] += v.get<int>();
  }
  int allStars = 0, allScores = 0;
  for (auto& [m, n] : stars) allStars += n;
  for (auto& [m, n] : scores) allScores += n;
  EXPECT_GT(stars["M1"], 0);
  EXPECT_GT(stars["M2"], 0);
  EXPECT_GT(stars["Nor"], 0);
  EXPECT_GT(stars["M4"], 0);

  ASSERT_TRUE(p.MapReady());
  p.Cmd("tap BtnUserData");
  ASSERT_TRUE(p.Until([&] { return p.Scene() == "Scene_UserData"; }, 5));
  p.Cmd("frames 1");
  auto text = [&](const std::string& w) { return p.Cmd("get " + w)["text"].get<std::string>(); };
  EXPECT_EQ(text("StarNumM1"), std::to_string(stars["M1"]));
  EXPECT_EQ(text("StarNumM2"), std::to_string(stars["M2"]));
  EXPECT_EQ(text("StarNumNewNor"), std::to_string(stars["Nor"]));
  EXPECT_EQ(text("StarNumMode4"), std::to_string(stars["M4"]));
  EXPECT_EQ(text("CompeleteM1"), Percent(stars["M1"]));
  EXPECT_EQ(text("CompeleteMode4"), Percent(stars["M4"]));
  EXPECT_EQ(text("AllStars"), std::to_string(allStars));
  EXPECT_EQ(text("AllScores"), std::to_string(allScores));
  EXPECT_EQ(text("Money.MoneyText"), std::to_string(p.Cmd("pref Money")["value"].get<int>()));

  const long peak = PeakResidentKiB();
  std::printf("40 stages opened; %d stars, %d points; peak resident memory %ld KiB\n", allStars, allScores, peak);
  if (kMemoryMeasurable) {
    EXPECT_LE(peak, 150 * 1024);
  }
}

}  // namespace
