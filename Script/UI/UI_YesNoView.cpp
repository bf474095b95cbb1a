/*
 * Opens and closes a question box through two sequences, Open and Close. Both public show methods
 * go through Show, which differs only in whether the coin row is visible. Settings read in
 * Configure are applied to that row in Awake, and a yes goes to the owner first.
 */
#include "Script/UI/UI_YesNoView.h"

#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/UI/BoxFit.h"
#include "Script/UI/UI_Keyboard.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_YesNoView)

UI_YesNoView::UI_YesNoView() {
  Bind("CloseMessage", &UI_YesNoView::CloseMessage);
  Bind("TapYesNoYes", &UI_YesNoView::TapYes);
}

void UI_YesNoView::Configure(Config& c) {
  onYes_ = c.String("OnYes", "");
  coins_ = c.String("Coins", "");
  hasCoinsPos_ = c.Has("CoinsPos");
  coinsPos_ = c.Vector("CoinsPos", {});
}

void UI_YesNoView::Awake() {
  // The coin row as this screen's question wants it.
  if (!Money) return;
  // Without the CoinsPos setting the row keeps the place it already has.
  if (hasCoinsPos_) Money->localPosition = coinsPos_;
  if (!coins_.empty() && MoneyAmount) MoneyAmount->SetText(coins_);
}

void UI_YesNoView::Update() {
  if (MessageView && MessageView->ActiveInHierarchy()) UI_Keyboard::PressOnEnter(Yes);
}

void UI_YesNoView::ShowMessage(const std::string& Message) { Show(Message, true); }

void UI_YesNoView::ShowMessageNOMoney(const std::string& Message) { Show(Message, false); }

void UI_YesNoView::Show(const std::string& Message, bool withMoney) {
  if (!AllFound()) return;  // the scene's errors say what is missing
  // A close still running from the previous question must not act on the box being reopened.
  StopAllSequences();
  Box->localScale = GameData::Size0;
  Money->SetActive(withMoney);
  MessageText->SetText(Message);
  // Fitting comes after the text and coin row are set, since it works from both.
  BoxFit::Fit(Box, MessageText, Money, BoxFit::ButtonsOf(Box), {}, BoxFit::Row::OnLastLine);
  MessageView->SetActive(true);
  StartSequence("Open", UI_Part::PopIn(Box));
}

void UI_YesNoView::CloseMessage() {
  if (!AllFound()) return;  // the scene's errors say what is missing
  StopSequence("Close");
  StartSequence("Close", UI_Part::PopOut(Box, MessageView));
}

void UI_YesNoView::TapYes() {
  // The box closes itself only when CallOwner returns false.
  if (!UI_Part::CallOwner(this, onYes_)) CloseMessage();
}
