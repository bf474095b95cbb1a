// A long afternoon in one process: rounds of stages 1..4 in all four ways of
// playing, with a notebook replay every fifth round, while resident memory
// is sampled. Memory must level off: after the last round within a few
// percent of what it was a tenth of the way in. The buffers that collect as
// the game runs must stay bounded.
//
// PIMO_SOAK_ROUNDS sets the number of rounds (scripts/soak runs 1000, where
// the bound is 5%; shorter runs allow more, as memory is still settling).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/TextRenderer.h"
#include "support/Harness.h"
#include "support/play_Rounds.h"

namespace {

using nlohmann::json;

long ResidentKiB() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(Soak, RoundsAndReplaysLeaveMemoryLevel) {
  const char* env = std::getenv("PIMO_SOAK_ROUNDS");
  const int rounds = env && *env ? std::atoi(env) : 30;
  ASSERT_GE(rounds, 10);
  Harness h;
  PlayRounds p([&](const std::string& line) { return h.Cmd(line); }, 1234);
  std::mt19937 rng(99);
  // Stages 1..5 open; stage 5 is never played, so the map stays on its first page.
  p.Cmd("setpref LastStage 5");
  ASSERT_EQ(p.Cmd("start Scene_Menu")["scene"], "Scene_Menu");

  const int early = rounds / 10;
  long rssEarly = 0, rssPeak = 0;
  int replays = 0, modes[5] = {};
  for (int r = 1; r <= rounds; ++r) {
    const bool replay = r % 5 == 0 && !p.Cmd("state")["WrongWord"]["EnglishList"].empty();
    if (replay) {
      ASSERT_TRUE(p.ReplayNotebook(1 + static_cast<int>(rng() % 3), 0.5)) << "round " << r << ": " << p.LastError();
      ++replays;
    } else {
      const int button = 1 + static_cast<int>(rng() % 4);
      ASSERT_TRUE(p.StartStage(1 + static_cast<int>(rng() % 4), button)) << "round " << r << ": " << p.LastError();
      ASSERT_TRUE(p.PlayRound(0.6)) << "round " << r << ": " << p.LastError();
      ++modes[button];
    }
    // What a driver would drain anyway; the engine's own bounds are checked below.
    Log::Take();
    Audio::TakePlayed();
    const long rss = ResidentKiB();
    rssPeak = std::max(rssPeak, rss);
    if (r == early) rssEarly = rss;
  }
  const long rssLast = ResidentKiB();
  const double growth = double(rssLast - rssEarly) / double(rssEarly);
  std::printf("%d rounds (%d replays; mode buttons 1..4: %d %d %d %d): RSS after round %d %ld KiB, after round %d %ld KiB "
              "(%+.2f%%), peak %ld KiB\n",
              rounds, replays, modes[1], modes[2], modes[3], modes[4], early, rssEarly, rounds, rssLast, 100 * growth,
              rssPeak);
  if (kMemoryMeasurable) {
    EXPECT_LE(growth, rounds >= 1000 ? 0.05 : 0.10);
  }
  EXPECT_GT(replays, 0);
  for (int b = 1; b <= 4; ++b) EXPECT_GT(modes[b], 0) << "mode button " << b;

  // The text cache is the one that grows with what is shown: it must stay at its bound.
  EXPECT_LE(TextRenderer::CacheSize(), 400u);
}

}  // namespace
