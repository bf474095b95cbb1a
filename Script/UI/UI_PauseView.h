// The pause panel of the quiz screens. Its quiz screen shows, hides and
// resumes it; the exit here leaves the round with a fade to black. The
// setting "OnExit" names the quiz screen's handler told first (ExitGame).
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_PauseView : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_PauseView();
  void Configure(Config& c) override;
  void Update() override;  // Enter or Escape: resume

  void TapExit();

  Ref<> Black2{this, Child("Black2")};
  OptionalRef<> Resume{this, Child("Resume")};  // Enter or Escape presses it

 private:
  Seq ExitSeq();
  std::string onExit_;
  bool leaving_ = false;
};
