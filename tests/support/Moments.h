// The moments that decide a child's progress (a hat bought, a round's last
// answer), played from a fixed start by a headless game in a child process,
// for the tests that kill the game there: whatever a kill leaves must hold
// all of what the moment decided, or none of it.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/Child.h"
#include "support/play_Rounds.h"

// What a moment decides, as read from the files on disk.
struct Outcome {
  std::map<std::string, int> keys;
  std::vector<std::string> words;  // the notebook
  int rounds = 0;                  // records in the play history
  bool operator==(const Outcome&) const = default;
};
Outcome OutcomeIn(const std::filesystem::path& dir, const std::vector<std::string>& keys);
std::string Describe(const Outcome& o);
// For the test framework's failure messages.
inline void PrintTo(const Outcome& o, std::ostream* os) { *os << Describe(o); }

struct Moment {
  const char* name;
  const char* settings;           // the folder's settings.json at the start
  std::vector<std::string> keys;  // the settings the moment decides
  bool decidedLater;              // by the frames after the deciding command, not by the command itself
  std::function<bool(PlayRounds&)> lead;  // from the start up to the moment
  // Plays the moment; `strike` is handed the deciding command.
  std::function<void(PlayRounds&, const std::function<void(const std::string&)>&)> act;

  static Moment Purchase();    // "Yes" to a hat
  static Moment LastAnswer();  // a stage-1 picture round's tenth answer
};

// The game on a data folder, seeded, spoken to through PlayRounds. After a
// kill every command answers an error.
class ChildGame {
 public:
  explicit ChildGame(const std::filesystem::path& dir);
  PlayRounds& Player() { return player_; }
  Child& Process() { return child_; }
  void Killed() { dead_ = true; }
  bool Dead() const { return dead_; }
  void Quit();

 private:
  Child child_;
  bool dead_ = false;
  PlayRounds player_;
};

// Copies the start folder over `dir`, or writes it from the moment.
void FreshFolder(const Moment& m, const std::filesystem::path& dir);
// A start and a quit on the folder: what the next start of the game makes of it.
void StartAgain(const std::filesystem::path& dir);
