// The exit confirmation: shown and hidden at once, no animation.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_CloseAPP : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_CloseAPP();

  void ShowView();
  void CloseView();
  void CloseExitApp();

  Ref<> ThisView{this, PanelPart("ThisView")};
  OptionalRef<> Box{this, PanelPart("Box")};  // sized and laid out as every box is
  OptionalRef<> MessageText{this, PanelPart("MessageText")};
};
