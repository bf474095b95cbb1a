#include "Script/UI/UI_ADSASK.h"

#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/UI/BoxFit.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_ADSASK)

UI_ADSASK::UI_ADSASK() {
  Bind("ShowMessage", &UI_ADSASK::ShowMessage);
  Bind("CloseMessage", &UI_ADSASK::CloseMessage);
  Bind("TapAdsYes", &UI_ADSASK::TapYes);
}

void UI_ADSASK::Configure(Config& c) { onYes_ = c.String("OnYes", ""); }

void UI_ADSASK::ShowMessage() {
  if (!AllFound()) return;  // the scene's errors say what is missing
  StopAllSequences();
  Box->localScale = GameData::Size0;
  const BoxFit::Size s = BoxFit::Fit(Box, MessageText, nullptr, BoxFit::ButtonsOf(Box));
  if (Tag) Tag->localPosition = {-s.width / 2 + 64, s.height / 2 - 40, 0};  // the advertisement's tag, in its corner
  MessageView->SetActive(true);
  StartSequence("Open", UI_Part::PopIn(Box));
}

void UI_ADSASK::CloseMessage() {
  if (!AllFound()) return;  // the scene's errors say what is missing
  StopSequence("Close");
  StartSequence("Close", UI_Part::PopOut(Box, MessageView));
}

void UI_ADSASK::TapYes() {
  // Whatever the yes starts (the advertisement) is the owner's; the box closes either way.
  UI_Part::CallOwner(this, onYes_);
  CloseMessage();
}
