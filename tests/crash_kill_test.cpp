// Killed mid-game: the headless game plays rounds that pay coins and fill
// the notebook, and is killed with SIGKILL at a random moment, again and
// again in one data folder. Every start after a kill must load the settings
// file and the notebook without moving either aside, and must hold at least
// what the files on disk held before the kill (a file on disk is always the
// result of a completed save: saves write a temporary file and rename it).
//
// PIMO_CRASH_KILLS sets the number of kills (scripts/crash-soak runs 200+),
// PIMO_CRASH_SEED the random seed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "support/Child.h"
#include "support/Moments.h"
#include "support/play_Rounds.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

int EnvInt(const char* name, int def) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : def;
}

struct Killed {};  // unwinds the player out of the round at the kill

// What the files on disk held: the coins and the notebook's words.
struct Saved {
  int money = 0;
  std::set<std::string> words;
};

std::optional<std::string> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return std::nullopt;
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Reads both files as another program would; a file that is there but does
// not parse is a half-written file and fails the test.
void Observe(const fs::path& dir, Saved& saved) {
  if (auto text = ReadAll(dir / "settings.json")) {
    json j = json::parse(*text, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "settings.json on disk does not parse: " << text->substr(0, 200);
    if (j.contains("Money") && j["Money"].is_number_integer()) saved.money = std::max(saved.money, j["Money"].get<int>());
  }
  if (auto text = ReadAll(dir / "WrongWords.txt")) {
    json j = json::parse(*text, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "WrongWords.txt on disk does not parse: " << text->substr(0, 200);
    if (j.contains("EnglishList"))
      for (const auto& w : j["EnglishList"]) saved.words.insert(w.get<std::string>());
  }
}

std::vector<std::string> BadFiles(const fs::path& dir) {
  std::vector<std::string> bad;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".bad-") != std::string::npos) bad.push_back(e.path().filename().string());
  return bad;
}

TEST(CrashKill, EverySavedCoinAndNotebookWordSurvivesSigkill) {
  const int kills = EnvInt("PIMO_CRASH_KILLS", 15);
  const unsigned seed = static_cast<unsigned>(EnvInt("PIMO_CRASH_SEED", 20261223));
  std::string tmpl = (fs::temp_directory_path() / "pimo-crash-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  std::mt19937 rng(seed);
  Saved saved;
  int rounds = 0, midSave = 0, busy = 0;

  for (int k = 0; k <= kills; ++k) {
    Child child(dir.string());
    ASSERT_TRUE(child.Running());
    // A kill after a random number of commands, at a random moment while
    // the game runs two seconds of game time after the last one.
    const long killAt = k == kills ? -1 : std::uniform_int_distribution<long>(5, 2500)(rng);
    const double share = std::uniform_real_distribution<double>(0, 0.6)(rng);
    long sent = 0;
    auto send = [&](const std::string& line) -> json {
      child.Send(line);
      if (++sent == killAt) {
        child.Read();
        // Those two seconds take well under a millisecond here, and longer on
        // a busy machine: timed once first, so that the kill falls inside the
        // second run of them rather than after it (the time taken includes
        // handing the answer back, hence at most 60% of it).
        const auto t0 = std::chrono::steady_clock::now();
        child.Send("frames 120");
        child.Read();
        const auto took = std::chrono::steady_clock::now() - t0;
        const auto until = std::chrono::steady_clock::now() + took * share;
        child.Send("frames 120");
        // A tenth of a millisecond is below what a sleep can hit: spin.
        while (std::chrono::steady_clock::now() < until) {
        }
        busy += !child.AnswerWaiting();
        child.Kill();
        throw Killed{};
      }
      json j = child.Read();
      if (j.is_null()) {
        ADD_FAILURE() << "the game stopped answering after '" << line << "'";
        throw Killed{};
      }
      Observe(dir, saved);
      return j;
    };
    PlayRounds p(send, seed + k);

    // The start after the kill: defaults only for what was never written.
    const Saved before = saved;
    try {
      ASSERT_EQ(p.Cmd("start Scene_Menu")["scene"], "Scene_Menu") << "start " << k;
      EXPECT_EQ(BadFiles(dir), std::vector<std::string>{}) << "after kill " << k;
      // A kill mid-write leaves a temporary file; the next save of that file sweeps it.
      std::map<std::string, int> temps;
      for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (auto at = n.find(".tmp-"); at != std::string::npos) ++temps[n.substr(0, at)];
      }
      for (const auto& [file, n] : temps) EXPECT_LE(n, 1) << n << " temporary files of " << file << " after kill " << k;
      const json money = p.Cmd("pref Money")["value"];
      EXPECT_GE(money.is_null() ? 0 : money.get<int>(), before.money) << "coins lost by kill " << k;
      std::set<std::string> book;
      const json st = p.Cmd("state");
      for (const auto& w : st["WrongWord"]["EnglishList"]) book.insert(w.get<std::string>());
      for (const auto& w : before.words)
        EXPECT_TRUE(book.count(w)) << "'" << w << "' lost from the notebook by kill " << k << "; on disk now: "
                                   << ReadAll(dir / "WrongWords.txt").value_or("(none)");
      if (k == kills) break;

      // Rounds of stage 1 in all four ways of playing until the kill.
      for (;;) {
        const int button = std::uniform_int_distribution<int>(1, 4)(rng);
        ASSERT_TRUE(p.StartStage(1, button)) << p.LastError();
        ASSERT_TRUE(p.PlayRound(0.6)) << p.LastError();
        ++rounds;
      }
    } catch (const Killed&) {
      bool tmp = false;
      for (const auto& e : fs::directory_iterator(dir)) tmp = tmp || e.path().filename().string().find(".tmp") != std::string::npos;
      midSave += tmp;
    }
    if (::testing::Test::HasFatalFailure()) break;
  }
  // The kills really fell among rounds that saved coins and missed words.
  EXPECT_GT(saved.money, 0);
  EXPECT_FALSE(saved.words.empty());
  std::printf("%d kills (%d while a command was running, %d left a temporary file), %d rounds completed, %d coins and "
              "%zu notebook words saved\n",
              kills, busy, midSave, rounds, saved.money, saved.words.size());
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// ---- Saves failing at random moments ----------------------------------------------

// Rounds and settings changes while saves fail from a random moment on (the
// disk full, or the folder read-only) for a random while; then saving works
// again and the game is quit as a player would. Whatever the screen showed
// at the end (every value in the store, every notebook word) must be on
// disk. PIMO_CRASH_FAILS sets how many times (scripts/crash-soak runs as
// many as kills). Without PIMO_FAIL_DIR the failures are the game's own
// injected ones; crash-soak points PIMO_FAIL_DIR at a small filesystem of
// its own, with the shell commands that fill it (PIMO_FAIL_FULL), make it
// read-only (PIMO_FAIL_READONLY) and give it back (PIMO_FAIL_HEAL).
TEST(CrashKill, SavesFailingAtRandomMomentsLoseNothingShown) {
  const int times = EnvInt("PIMO_CRASH_FAILS", 6);
  const unsigned seed = static_cast<unsigned>(EnvInt("PIMO_CRASH_SEED", 20270103));
  const char* given = std::getenv("PIMO_FAIL_DIR");
  fs::path dir;
  if (given && *given) {
    dir = fs::path(given) / "d";
  } else {
    std::string tmpl = (fs::temp_directory_path() / "pimo-failing-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  std::vector<std::string> failWith;
  for (const char* way : {"PIMO_FAIL_FULL", "PIMO_FAIL_READONLY"})
    if (const char* cmd = std::getenv(way); cmd && *cmd) failWith.push_back(cmd);
  const std::string healWith = std::getenv("PIMO_FAIL_HEAL") ? std::getenv("PIMO_FAIL_HEAL") : "";
  auto shell = [](const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "failed: " << cmd;
  };
  std::mt19937 rng(seed);
  int behind = 0;
  for (int t = 0; t < times && !::testing::Test::HasFailure(); ++t) {
    fs::create_directories(dir);
    Child child(dir.string(), {"--seed", std::to_string(seed + t)});
    ASSERT_TRUE(child.Running());
    auto send = [&](const std::string& line) -> json {
      child.Send(line);
      json j = child.Read();
      if (j.is_null()) ADD_FAILURE() << "the game stopped answering after '" << line << "'";
      return j;
    };
    PlayRounds p(send, seed + t);
    ASSERT_EQ(p.Cmd("start Scene_Menu")["scene"], "Scene_Menu");
    const int way = failWith.empty() ? 0 : std::uniform_int_distribution<int>(0, int(failWith.size()) - 1)(rng);
    const int from = std::uniform_int_distribution<int>(1, 12)(rng);  // the write it starts at
    const int rounds = std::uniform_int_distribution<int>(1, 3)(rng);
    bool failing = false;
    for (int r = 0; r < rounds; ++r) {
      const int button = std::uniform_int_distribution<int>(1, 4)(rng);
      ASSERT_TRUE(p.StartStage(1, button)) << p.LastError();
      if (r == 0) {
        if (failWith.empty())
          p.Cmd("fail-writes " + std::to_string(from));
        else
          shell(failWith[way]);
        failing = true;
      }
      ASSERT_TRUE(p.PlayRound(0.6)) << p.LastError();
      if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
        p.Cmd("setpref VolBG " + std::to_string(std::uniform_int_distribution<int>(0, 10)(rng)));
      // The notebook screen reads the notebook again, and replays (from ten
      // words) count misses.
      if (std::uniform_int_distribution<int>(0, 2)(rng) == 0 &&
          p.Cmd("state")["WrongWord"]["EnglishList"].size() >= 10) {
        ASSERT_TRUE(p.ReplayNotebook(std::uniform_int_distribution<int>(1, 3)(rng), 0.6)) << p.LastError();
      }
    }
    {
      // Whether the failures held anything back: the disk behind the screen.
      const json now = json::parse(ReadAll(dir / "settings.json").value_or(""), nullptr, false);
      behind += now != p.Cmd("prefs")["prefs"];
    }
    if (failing) {
      if (failWith.empty())
        p.Cmd("fail-writes 0");
      else
        shell(healWith);
    }
    // What the screen shows now: the store and the notebook in memory.
    const json shown = p.Cmd("prefs")["prefs"];
    const json words = p.Cmd("state")["WrongWord"]["EnglishList"];
    child.Send("quit");
    child.Read();
    EXPECT_EQ(child.Wait(), 0);
    const json onDisk = json::parse(ReadAll(dir / "settings.json").value_or(""), nullptr, false);
    EXPECT_EQ(onDisk, shown) << "time " << t << ": the settings on disk are not what was shown";
    const json book = json::parse(ReadAll(dir / "WrongWords.txt").value_or(""), nullptr, false);
    ASSERT_TRUE(book.is_object()) << "time " << t;
    EXPECT_EQ(book["EnglishList"], words) << "time " << t << ": the notebook on disk is not what was shown";
    EXPECT_EQ(BadFiles(dir), std::vector<std::string>{}) << "time " << t;
    EXPECT_FALSE(fs::exists(dir / "pending-save.json")) << "time " << t;
  }
  std::printf(
      "%d times saves failed for a while (%d of them with the disk behind the screen when space came back); "
      "all that was shown was on disk after quitting\n",
      times, behind);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// ---- Kills at the moments that decide progress -------------------------------------

// A kill at a random instant just after the deciding command, again and
// again from the same start: the next start must hold either everything the
// moment decided or none of it, and the files must be readable.
void KillAtMoment(const Moment& m, int kills, unsigned seed) {
  std::string tmpl = (fs::temp_directory_path() / "pimo-moment-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  std::mt19937 rng(seed);
  double window = 0;  // how long the game takes past the moment, in microseconds

  auto run = [&](int delayUs) {
    FreshFolder(m, dir);
    ChildGame game(dir);
    PlayRounds& p = game.Player();
    if (!m.lead(p)) ADD_FAILURE() << m.name << ": " << p.LastError();
    auto strike = [&](const std::string& line) {
      Child& child = game.Process();
      const auto t0 = std::chrono::steady_clock::now();
      child.Send(line);
      child.Send("frames 240");
      if (delayUs < 0) {
        child.Read();
        const auto t1 = std::chrono::steady_clock::now();
        child.Read();
        window = std::chrono::duration<double, std::micro>((m.decidedLater ? std::chrono::steady_clock::now() : t1) - t0).count();
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
      child.Kill();
      game.Killed();
      throw Killed{};
    };
    try {
      m.act(p, strike);
      game.Quit();
    } catch (const Killed&) {
    }
  };

  FreshFolder(m, dir);
  const Outcome before = OutcomeIn(dir, m.keys);
  run(-1);  // no kill: what the moment decides, and how long it takes
  StartAgain(dir);
  const Outcome after = OutcomeIn(dir, m.keys);
  ASSERT_NE(after, before) << m.name << " decided nothing";
  int old = 0, whole = 0;
  for (int k = 0; k < kills && !::testing::Test::HasFailure(); ++k) {
    run(std::uniform_int_distribution<int>(0, static_cast<int>(window * 1.5))(rng));
    StartAgain(dir);
    EXPECT_EQ(BadFiles(dir), std::vector<std::string>{}) << m.name << ", kill " << k;
    const Outcome now = OutcomeIn(dir, m.keys);
    if (now == before) ++old;
    else if (now == after) ++whole;
    else ADD_FAILURE() << m.name << ", kill " << k << ": half of what it decided reached the disk: " << Describe(now);
  }
  std::printf("%s: %d kills within %.0f us of the moment: %d before anything was saved, %d after all of it\n", m.name,
              kills, window, old, whole);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(CrashKill, KillsAtAPurchaseOrARoundsLastAnswerLoseNothing) {
  const int kills = EnvInt("PIMO_CRASH_MOMENT_KILLS", 15);
  const unsigned seed = static_cast<unsigned>(EnvInt("PIMO_CRASH_SEED", 20261224));
  KillAtMoment(Moment::Purchase(), kills, seed);
  KillAtMoment(Moment::LastAnswer(), kills, seed + 1);
}

}  // namespace
