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

  Ref<> ThisView{this, Child("ThisView")};
};
