/*
 * Plays the game from outside: it sends text commands, reads the state that comes back as JSON,
 * and decides the next tap from it. StartStage or ReplayNotebook leads from the map into a round,
 * PlayRound polls the state and answers each new question, and LeaveResultPage taps its way out.
 * Game time moves only through the wait and frames commands sent here. Steps that fail return
 * false, while error_ keeps the first cause. One seeded generator decides which answers are right
 * and which wrong card is picked, so the order of draws is part of a repeatable run.
 */
#include "support/play_Rounds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using nlohmann::json;

json PlayRounds::Cmd(const std::string& line) {
  json j = send_(line);
  // The first error stays, with its command, because later ones are often just its consequences.
  if (j.is_object() && j.contains("error") && error_.empty()) error_ = line + ": " + j["error"].dump();
  return j;
}

std::string PlayRounds::Scene() {
  json j = Cmd("scene");
  return j.contains("scene") && j["scene"].is_string() ? j["scene"].get<std::string>() : std::string();
}

json PlayRounds::Screen() {
  json j = Cmd("state");
  return j.contains("Screen") ? j["Screen"] : json::object();
}

// The condition is tested before each wait and once more after the last, so something already true
// costs no game time. The limit counts the seconds requested by the waits, not real time: 5 means
// about fifty of them.
bool PlayRounds::Until(const std::function<bool()>& done, double limit) {
  for (double t = 0; t < limit; t += 0.1) {
    if (done()) return true;
    Cmd("wait 0.1");
  }
  return done();
}

bool PlayRounds::Fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  return false;
}

bool PlayRounds::MapReady() {
  if (!Until([&] { return Scene() == "Scene_Menu" && Screen().value("MyProcess", "") == "Standby"; }, 10))
    return Fail("the map never became ready (scene " + Scene() + ")");
  Cmd("wait 1");
  return true;
}

bool PlayRounds::StartStage(int stage, int button) {
  if (!MapReady()) return false;
  // The map shows five stages to a page, with buttons numbered from 0: stage 7 gives (7 - 1) % 5 =
  // 1, hence StageBtns1.
  const std::string btn = "StageBtns" + std::to_string((stage - 1) % 5);
  if (Cmd("tap " + btn)["hit"] != btn) return Fail("stage button " + btn + " did not take the tap");
  Cmd("wait 0.6");
  Cmd("tap BtnMode" + std::to_string(button));
  Cmd("wait 0.6");
  if (Cmd("tap StartBtn")["hit"] != "StartBtn") return Fail("the start button did not take the tap");
  if (!Until([&] { return IsRound(Scene()); }, 8)) return Fail("no round after the loading screen");
  return true;
}

// Spelling reads gameMode_, so callers must refresh it from the same state before they call this.
bool PlayRounds::Answer(const json& s, const std::string& scene, bool right) {
  if (scene == "Scene_GameMode1" || scene == "Scene_GameMode3") {
    const int cards = scene == "Scene_GameMode1" ? 4 : 3;
    const int id = s.value("AnswerId", 0);
    int pick = id;
    // The shift is between 1 and cards - 1, so it can't land on the right card. With 4 cards, id 3
    // and a draw of 2, the pick is (3 + 1 + 2) % 4 = 2.
    if (!right) pick = (id + 1 + static_cast<int>(rng_() % (cards - 1))) % cards;
    Cmd("tap AnswerBtn" + std::to_string(pick));
    return true;
  }
  // Spelling: the letters to give, then the buttons that carry them.
  const std::string word = s.value("Question", "");
  const int up = s.value("UpCharNum", 0);
  std::vector<char> keys;
  // An empty label still takes a place as a space, which keeps positions in keys equal to button
  // numbers.
  for (const auto& k : s["AnsListCopy"]) keys.push_back(k.get<std::string>().empty() ? ' ' : k.get<std::string>()[0]);
  std::string want;
  if (gameMode_ == 22) {  // the normal level: only the first letters are blank
    // UpCharNum 4 gives two blanks, 7 gives three and 8 gives four; the cut below also copes with
    // a shorter word.
    const int blanks = up <= 4 ? 2 : up <= 7 ? 3 : 4;
    want = word.substr(0, std::min<size_t>(blanks, word.size()));
  } else {
    // The limit of ten counts spaces, which are dropped afterwards: "ice cream cone" is cut to
    // "ice cream " and becomes "icecream".
    for (char c : word.substr(0, std::min<size_t>(word.size(), 10)))
      if (c != ' ') want += c;
  }
  // Each button serves one letter, so the second g of "egg" needs a second g button.
  std::vector<bool> used(keys.size(), false);
  std::vector<int> taps;
  for (char c : want) {
    int at = -1;
    for (size_t i = 0; i < keys.size(); ++i)
      if (!used[i] && keys[i] == c) {
        at = static_cast<int>(i);
        break;
      }
    if (at < 0) break;  // a letter without a button: the time runs out
    used[at] = true;
    taps.push_back(at);
  }
  // The same buttons are tapped in reverse, so taps 0, 3, 1 become 1, 3, 0.
  if (!right && taps.size() >= 2) std::reverse(taps.begin(), taps.end());
  if (!right && taps.size() < 2) taps.clear();  // let this one run out
  for (int i : taps) Cmd("tap AnswerBtns" + std::to_string(i));
  return true;
}

// Polls for up to 120 x 0.25 = 30 seconds, repeating the review tap for as long as the page still
// says Result.
bool PlayRounds::LeaveResultPage(const std::string& round) {
  bool reviewing = false;
  for (int k = 0; k < 120 && !reviewing; ++k) {
    Cmd("wait 0.25");
    const json r = Screen().value("ResultPage", json::object());
    if (r.value("MyProcess", "") == "WordReview")
      reviewing = true;
    else if (r.value("MyProcess", "") == "Result")
      Cmd("tap ButToReview");
  }
  if (!reviewing) return Fail("the result page never reached its review");
  Cmd("wait 0.5");
  json hit;
  // The exit tap is repeated because a question box may take it instead. The last hit is kept
  // outside the lambda for the failure message.
  if (!Until(
          [&] {
            if (Scene() != round) return true;
            hit = Cmd("tap ReviewExit")["hit"];
            // Now and then the page asks for a rating first: not now.
            if (hit.is_string() && hit.get<std::string>().rfind("YesNo.", 0) == 0) Cmd("tap YesNo.No");
            return Scene() != round;
          },
          10))
    return Fail("the review did not let go of " + round + " (the exit tap hit " + hit.dump() + ", the page is " +
                Screen().value("ResultPage", json::object()).dump() + ")");
  return true;
}

// Answers without adding to answered_ or calling afterLastAnswer; those belong to PlayRound.
void PlayRounds::AnswerQuestion(bool right) {
  const json st = Cmd("state");
  gameMode_ = st.contains("GameData") ? st["GameData"].value("GameMode", 1) : 1;
  const json s = st.value("Screen", json::object());
  Answer(s, s.value("scene", ""), right);
}

bool PlayRounds::PlayRound(double rightShare) {
  const std::string round = Scene();
  if (!IsRound(round)) return Fail("no round running (" + round + ")");
  std::uniform_real_distribution<double> share(0, 1);
  int lastQuestion = -1;
  // A round is at most ten questions of under 20 s each, with its intro and result.
  for (int step = 0; step < 60 * 20; ++step) {
    json st = Cmd("state");
    const json s = st.value("Screen", json::object());
    if (s.value("scene", "") != round) return Fail("the round left its scene before its result");
    gameMode_ = st.contains("GameData") ? st["GameData"].value("GameMode", 1) : 1;
    const std::string page = s.contains("ResultPage") ? s["ResultPage"].value("MyProcess", "") : "";
    if (page == "Result" || page == "WordReview") return LeaveResultPage(round);
    // The same question shows over many polls; remembering its number keeps it from being answered
    // twice.
    if (s.value("MyProcess", "") == "Question" && s.value("QuestionProgress", 0) != lastQuestion) {
      lastQuestion = s.value("QuestionProgress", 0);
      Answer(s, round, share(rng_) < rightShare);
      ++answered_;
      // Runs before the next frames command, so the caller can act while the answer has been
      // tapped but no further frames have been requested.
      if (lastQuestion == 10 && afterLastAnswer) afterLastAnswer();
    }
    if (std::getenv("PIMO_PLAY_TRACE"))
      std::fprintf(stderr, "%s q%d %s t=%.2f page=%s\n", round.c_str(), s.value("QuestionProgress", 0),
                   s.value("MyProcess", "").c_str(), s.value("NowTime", 0.0), page.c_str());
    Cmd("frames 6");
  }
  json s = Screen();
  s.erase("PicTo");
  return Fail("the round of " + round + " did not end: " + s.dump());
}

bool PlayRounds::ReplayNotebook(int mode, double rightShare) {
  if (!MapReady()) return false;
  Cmd("tap BtnWrongWord");
  if (!Until([&] { return Scene() == "Scene_WrongWord"; }, 5)) return Fail("no notebook");
  Cmd("wait 0.8");
  if (Cmd("tap ReplayBtn")["hit"] != "ReplayBtn") return Fail("the replay button did not take the tap");
  Cmd("wait 0.5");
  Cmd("tap ModeBtn" + std::to_string(mode));
  if (!Until([&] { return IsRound(Scene()); }, 8)) return Fail("no replay round");
  if (!PlayRound(rightShare)) return false;
  // A replay returns to the notebook, not the map, so the way back to the map takes one more tap.
  if (!Until([&] { return Scene() == "Scene_WrongWord"; }, 8))
    return Fail("the replay did not come back to the notebook");
  Cmd("wait 0.8");
  Cmd("tap BackBtn");
  if (!Until([&] { return Scene() == "Scene_Menu"; }, 5)) return Fail("the notebook did not go back to the map");
  return true;
}
