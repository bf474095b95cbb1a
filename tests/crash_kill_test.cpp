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

}  // namespace
