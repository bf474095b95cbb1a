// The routing screen: goes straight on to the notebook after a replay round
// and to the stage map otherwise.
#pragma once
#include "Script/Main/Screen.h"

class Main_Empty : public Screen {
 public:
  BEHAVIOUR_CLASS;
  Main_Empty() : Screen(nullptr, Need::Optional) {}
  void Start() override;
  // Where it leads now: the notebook after a replay round, else the map.
  static const char* Route();
};
