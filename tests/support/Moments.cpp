/*
 * Prepares a data folder, brings a child game on it to the brink of a deciding command, and reads
 * back from disk what that command settled. A Moment pairs its starting settings with two
 * callbacks: lead plays up to the moment, and act hands the deciding command to the caller's
 * strike. ChildGame passes the player's commands to the child process, and answers them with
 * errors itself once the child is gone. The outcome is read from files alone, so it needs no
 * running game.
 */
#include "support/Moments.h"

#include <fstream>
#include <sstream>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Parsing without exceptions turns a missing or half-written file into a discarded value, which
// fails the is_object() checks of the caller.
json FileJson(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return json::parse(ss.str(), nullptr, false);
}
}  // namespace

// A key that is absent or not an integer stays out of the map, so it compares unequal to a stored
// 0.
Outcome OutcomeIn(const fs::path& dir, const std::vector<std::string>& keys) {
  Outcome o;
  const json s = FileJson(dir / "settings.json");
  if (s.is_object())
    for (const auto& k : keys)
      if (s.contains(k) && s[k].is_number_integer()) o.keys[k] = s[k].get<int>();
  const json n = FileJson(dir / "WrongWords.txt");
  if (n.is_object() && n.contains("EnglishList") && n["EnglishList"].is_array())
    for (const auto& w : n["EnglishList"])
      if (w.is_string()) o.words.push_back(w.get<std::string>());
  const json h = FileJson(dir / "History.json");
  if (h.is_object() && h.contains("rounds") && h["rounds"].is_array()) o.rounds = static_cast<int>(h["rounds"].size());
  return o;
}

std::string Describe(const Outcome& o) {
  std::string s;
  for (const auto& [k, v] : o.keys) s += k + "=" + std::to_string(v) + " ";
  s += "notebook:";
  for (const auto& w : o.words) s += " " + w;
  s += "; rounds in the history: " + std::to_string(o.rounds);
  return s;
}

Moment Moment::Purchase() {
  return {"a hat purchase", R"({"Money": 5000, "FirstLanDetect": 1, "UserLan": 0, "BuyItem0": 1})",
          {"Money", "BuyItem5"}, false,
          [](PlayRounds& p) {
            p.Cmd("start Scene_CatRoom");
            p.Cmd("wait 0.5");
            p.Cmd("tap Slot5");
            p.Cmd("wait 0.4");
            // Cmd keeps the first error on the player, so this one check covers the commands
            // above.
            return p.LastError().empty();
          },
          [](PlayRounds&, const std::function<void(const std::string&)>& strike) { strike("tap Msg.Yes"); }};
}

Moment Moment::LastAnswer() {
  return {"a round's last answer", R"({"Money": 40, "FirstLanDetect": 1, "UserLan": 0, "LastStage": 1})",
          {"Money", "LastStage", "M1Star1", "M1Score1"}, true,
          [](PlayRounds& p) {
            p.Cmd("start Scene_Menu");
            return p.StartStage(1, 1);
          },
          [](PlayRounds& p, const std::function<void(const std::string&)>& strike) {
            // Must be set before PlayRound, which calls it once question 10 has its taps and
            // before further frames run.
            p.afterLastAnswer = [&] { strike("frames 1"); };
            p.PlayRound(0.7);
          }};
}

ChildGame::ChildGame(const fs::path& dir)
    : child_(dir.string(), {"--seed", "7"}),
      player_(
          [this](const std::string& line) -> json {
            if (dead_) return json{{"error", "killed"}};
            child_.Send(line);
            json j = child_.Read();
            // A null answer counts as the child's end; later commands are no longer sent.
            dead_ = j.is_null();
            return dead_ ? json{{"error", "killed"}} : j;
          },
          7) {}

void ChildGame::Quit() {
  if (dead_) return;
  child_.Send("quit");
  child_.Read();
}

// Clearing the folder first keeps an earlier run's files out of the outcome. The temporary stream
// closes at the end of its statement, so the settings are written out before a child starts.
void FreshFolder(const Moment& m, const fs::path& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  std::ofstream(dir / "settings.json") << m.settings;
}

void StartAgain(const fs::path& dir) {
  Child again(dir.string());
  again.Send("start Scene_Menu");
  again.Read();
  again.Send("quit");
  again.Read();
}
