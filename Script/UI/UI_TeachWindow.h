// Shows only the part of a picture that is below the top of a window, so a
// picture sliding down into a frame appears out of the frame's opening
// instead of floating over the panel. The picture is filled vertically from
// its bottom edge up to the window's top, after the frame's tweens ran.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_TeachWindow : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Awake() override;
  void OnEnable() override;
  // The fill of the picture for the current positions.
  void Apply();
  Ref<> Window{this, ""};  // named by the setting "Window"

 private:
  Seq Follow();
};
