// One running game's state across its screens: where the player is and how
// (GameData), the round's answers, the score totals, the notebook in memory,
// and what each part of the game keeps for itself (the profiles' list, the
// advertisement service, voices made so far, ...). The current engine
// services own it, made on first use: the application's game has one, a
// test's game has its own, and it ends with them, so nothing needs resetting.
#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "Engine/Core/Services.h"
#include "Script/Data/AnsResultData.h"
#include "Script/Data/CountScore.h"
#include "Script/Data/GameData.h"
#include "Script/Data/WrongWordData.h"

class Session : public GameSession {
 public:
  // The current services' session.
  static Session& Current();

  GameData game;
  AnsResultData answers;
  CountScore totals;
  _WrongWordData notebook;
  bool testToolsAllowed = false;  // --test-tools: the title's hidden panel may open

  // A part's own state, private to its file: made on first use, gone with
  // the session (the newest first).
  template <class T>
  T& Part() {
    for (auto& p : parts_)
      if (p.type == typeid(T)) return *static_cast<T*>(p.object.get());
    parts_.push_back({typeid(T), Holder(new T(), [](void* o) { delete static_cast<T*>(o); })});
    return *static_cast<T*>(parts_.back().object.get());
  }

  Session() = default;
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  using Holder = std::unique_ptr<void, void (*)(void*)>;
  struct Owned {
    std::type_index type;
    Holder object;
  };
  std::vector<Owned> parts_;
};
