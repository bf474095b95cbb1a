// The base of every screen's controller (Main_*): the behaviour that runs
// its scene.
#pragma once
#include "Engine/Scene/Behaviour.h"

class Screen : public Behaviour {
 public:
  bool IsController() const override { return true; }
};
