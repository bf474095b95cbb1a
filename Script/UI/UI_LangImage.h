// A picture with lettering drawn in both scripts: the "TW" sprite, or the
// "CN" one when the player reads simplified Chinese.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_LangImage : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Awake() override;

 private:
  std::string tw_, cn_;
};
