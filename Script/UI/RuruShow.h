// Slides the character of the video offer into view when its screen starts.
#pragma once
#include "Engine/Scene/Behaviour.h"

class RuruShow : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Start() override;
  Ref<> Ruru{this, "Ruru"};  // the setting "Ruru" may name another
};
