// The routing screen: goes straight on to the notebook after a replay round
// and to the stage map otherwise.
#pragma once
#include "Engine/Scene/Behaviour.h"

class Main_Empty : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Start() override;
};
