/*
 * Makes the game's session on first use in the current services' slot, then serves its members as
 * the current game data, answers, totals and notebook.
 */
#include "Script/Data/Session.h"

Session& Session::Current() {
  std::unique_ptr<GameSession>& slot = Services::Current().game;
  if (!slot) slot = std::make_unique<Session>();
  return static_cast<Session&>(*slot);
}

// Popped from the back because a vector's own destructor promises no order for its elements.
Session::~Session() {
  while (!parts_.empty()) parts_.pop_back();
}

GameData& GameData::Current() { return Session::Current().game; }
AnsResultData& AnsResultData::Current() { return Session::Current().answers; }
CountScore& CountScore::Current() { return Session::Current().totals; }
_WrongWordData& WrongWordData::WrongWord() { return Session::Current().notebook; }
