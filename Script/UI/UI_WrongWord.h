// One row of the wrong-word notebook: the word's picture, the word, the
// meaning it was recorded with and how often it was missed.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_WrongWord : public Behaviour {
 public:
  BEHAVIOUR_CLASS;

  // The screen plays the voice; a row only notes which word it is.
  void PlayVoice();

  Ref<> WordPic{this, Child("WordPic")};
  Ref<> EngText{this, Child("EngText")};
  Ref<> UserLanText{this, Child("UserLanText")};
  Ref<> WrongNum{this, Child("WrongNum")};
  Ref<> PicWord{this, Child("PicWord")};  // the word in large type where it has no picture
};
