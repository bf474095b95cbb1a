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
    // A kill after a random number of commands, a random moment after the last one was sent.
    const long killAt = k == kills ? -1 : std::uniform_int_distribution<long>(5, 2500)(rng);
    // A command takes well under a millisecond, so the last one before the
    // kill is followed by two seconds of game time, and the kill lands
    // somewhere inside them while the game is at work.
    const int delayUs = std::uniform_int_distribution<int>(0, 3000)(rng);
    long sent = 0;
    auto send = [&](const std::string& line) -> json {
      child.Send(line);
      if (++sent == killAt) {
        child.Read();
        child.Send("frames 120");
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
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
