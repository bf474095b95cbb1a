// Runs the advertising service's delayed answers on the game's clock, from
// a small widget of the running scene, so they end with that scene.
#pragma once
#include <functional>

#include "Engine/Scene/Behaviour.h"

class ADS_Timer : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  // Calls fn after `seconds` of game time in the running scene; at once when
  // no scene runs.
  static void After(float seconds, std::function<void()> fn);

 private:
  long next_ = 0;
};
