// The routing screen: goes straight on to the notebook after a replay round
// and to the stage map otherwise. Where that screen's art is still on its way
// (the web, a first visit on a slow link), it says how far it is meanwhile.
#pragma once
#include <string>

#include "Script/Main/Screen.h"

class Main_Empty : public Screen {
 public:
  BEHAVIOUR_CLASS;
  Main_Empty() : Screen(nullptr, Need::Optional) {}
  void Start() override;
  // Where it leads now: the notebook after a replay round, else the map.
  static const char* Route();

  OptionalRef<> LoadingText{this, "LoadingText"};

 private:
  Seq Arriving();
  std::string next_;
};
