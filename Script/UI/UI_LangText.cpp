/*
 * Reads the caption settings, then sets the widget's text on waking.
 */
#include "Script/UI/UI_LangText.h"

#include "Script/Data/GameData.h"
#include "Script/Text/Text_GameMessage.h"

REGISTER_BEHAVIOUR(UI_LangText)

void UI_LangText::Configure(Config& c) {
  tw_ = c.String("TW", "");
  cn_ = c.String("CN", tw_);
  row_ = c.Int("Row", -1);
}

void UI_LangText::Awake() {
  // Row 0 counts as a row; -1 selects TW/CN.
  if (row_ >= 0) widget->SetText(Text_GameMessage::GetMessage(row_));
  else widget->SetText(GameData::IsSimplified() ? cn_ : tw_);
}
