// A fixed caption of the scene in the player's script: "TW" (traditional)
// and "CN" (simplified) settings; the CN text is used only for "CN".
// With "Row" instead, the caption is that row of the game's messages.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_LangText : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Awake() override;

 private:
  std::string tw_, cn_;
  int row_ = -1;
};
