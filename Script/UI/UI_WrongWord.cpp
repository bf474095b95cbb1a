#include "Script/UI/UI_WrongWord.h"

#include "Engine/Core/Log.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_WrongWord)

void UI_WrongWord::Resolve() {
  if (EngText) return;
  WordPic = UI_Part::Find(this, "WordPic");
  EngText = UI_Part::Find(this, "EngText");
  UserLanText = UI_Part::Find(this, "UserLanText");
  WrongNum = UI_Part::Find(this, "WrongNum");
}

void UI_WrongWord::Awake() { Resolve(); }

void UI_WrongWord::PlayVoice() {
  if (EngText) Log::Write(EngText->Text());
}
