// A player made of script-driver commands only: it opens stages from the
// map, answers the four ways of playing from `state` (some right, some
// wrong), and leaves the result page. The same player drives the game in
// this process (through a Harness) or in a child process over a pipe.
#pragma once
#include <functional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

class PlayRounds {
 public:
  using Send = std::function<nlohmann::json(const std::string&)>;
  PlayRounds(Send send, unsigned seed) : send_(std::move(send)), rng_(seed) {}

  // One command; an "error" answer counts as a failure of the player.
  nlohmann::json Cmd(const std::string& line);
  std::string Scene();
  nlohmann::json Screen();
  // Steps a tenth of a second at a time until `done`; false after `limit` seconds.
  bool Until(const std::function<bool()>& done, double limit);

  // Waits for the map to take taps.
  bool MapReady();
  // From the map: stage `stage` (1-based) in the way of playing of mode
  // button `button` (1..4), up to the round's own scene. The map must show
  // the stage's page.
  bool StartStage(int stage, int button);
  // Plays the running round to its end and leaves the result page; each
  // question is answered right with probability `rightShare`, otherwise
  // answered wrong (or left to run out). Returns false when the round got stuck.
  bool PlayRound(double rightShare);
  // Notebook replay: from the map into the notebook, one replay in replay
  // mode button `mode` (1..3), back to the map. False without notebook words.
  bool ReplayNotebook(int mode, double rightShare);

  bool IsRound(const std::string& scene) const {
    return scene == "Scene_GameMode1" || scene == "Scene_GameMode2" || scene == "Scene_GameMode3";
  }
  // Answers the question the running round shows now, right or wrong (a
  // wrong spelling may be left to run out).
  void AnswerQuestion(bool right);
  const std::string& LastError() const { return error_; }
  // Called right after the round's last question was answered (crash
  // tests kill the game there).
  std::function<void()> afterLastAnswer;
  int Answered() const { return answered_; }

 private:
  bool Fail(const std::string& why);
  bool Answer(const nlohmann::json& screen, const std::string& scene, bool right);
  bool LeaveResultPage(const std::string& round);

  Send send_;
  std::mt19937 rng_;
  std::string error_;
  int answered_ = 0;
  int gameMode_ = 1;
};
