// Keeps its widget's rectangle the size of the canvas, so that a panel
// inside a prefab can anchor its corner controls to the screen's edges at
// every width.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_FullScreen : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
};
