/*
 * PlayVoice logs the row's current word, or nothing without a label.
 */
#include "Script/UI/UI_WrongWord.h"

#include "Engine/Core/Log.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_WrongWord)

void UI_WrongWord::PlayVoice() {
  if (EngText) Log::Write(EngText->Text());
}
