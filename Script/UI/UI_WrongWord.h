// One row of the wrong-word notebook: the word's picture, the word, the
// meaning it was recorded with and how often it was missed.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_WrongWord : public Behaviour {
 public:
  BEHAVIOUR_CLASS;

  // The screen plays the voice; a row only notes which word it is.
  void PlayVoice();

  Ref<> WordPic{this, PanelPart("WordPic")};
  Ref<> EngText{this, PanelPart("EngText")};
  Ref<> UserLanText{this, PanelPart("UserLanText")};
  Ref<> WrongNum{this, PanelPart("WrongNum")};
  Ref<> PicWord{this, PanelPart("PicWord")};  // the word in large type where it has no picture
};
