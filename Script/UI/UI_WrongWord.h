// One row of the wrong-word notebook: the word's picture, the word, the
// meaning it was recorded with and how often it was missed.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_WrongWord : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Awake() override;

  // The screen plays the voice; a row only notes which word it is.
  void PlayVoice();

  Widget* WordPic = nullptr;
  Widget* EngText = nullptr;
  Widget* UserLanText = nullptr;
  Widget* WrongNum = nullptr;

  void Resolve();
};
