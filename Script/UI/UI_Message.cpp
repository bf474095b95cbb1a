/*
 * Runs one popup that holds two alternative boxes, a plain message and a purchase question. Each
 * Show method calls Open, which stops running sequences and starts the pop-in, then fills in the
 * text and fits the box to it. Closing goes through StartClose, whether by a tap or by the timer,
 * while the purchase answers go to the owner first.
 */
#include "Script/UI/UI_Message.h"

#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/UI/BoxFit.h"
#include "Script/UI/UI_Keyboard.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_Message)

UI_Message::UI_Message() {
  Bind("CloseMessage", &UI_Message::CloseMessage);
  Bind("TapMessageYes", &UI_Message::TapYes);
  Bind("TapMessageNo", &UI_Message::TapNo);
}

void UI_Message::Configure(Config& c) {
  onYes_ = c.String("OnYes", "");
  onNo_ = c.String("OnNo", "");
}

void UI_Message::Update() {
  if (!MessageView || !MessageView->ActiveInHierarchy()) return;
  // Yes is tried only when OK did not take the key, so one Enter never presses both.
  if (!UI_Keyboard::PressOnEnter(OK)) UI_Keyboard::PressOnEnter(Yes);
}

void UI_Message::ShowMessage(const std::string& Message) {
  if (!AllFound()) return;  // the scene's errors say what is missing
  Open(false);
  NormalMessageText->SetText(Message);
  FitPlain();
}

void UI_Message::ShowBuyMessage(const std::string& message, int Price) {
  if (!AllFound()) return;  // the scene's errors say what is missing
  Open(true);
  BuyText->SetText(message);
  MessagePrice->SetText(std::to_string(Price));
  BoxFit::Fit(Box, BuyText, MessagePrice->Parent(), BoxFit::ButtonsOf(BuyItemBox), {MessageBox, BuyItemBox});
}

void UI_Message::FitPlain() {
  BoxFit::Fit(Box, NormalMessageText, nullptr, BoxFit::ButtonsOf(MessageBox), {MessageBox, BuyItemBox});
}

void UI_Message::ShowMessageAutoClose(const std::string& Message) {
  if (!AllFound()) return;  // the scene's errors say what is missing
  Open(false);
  NormalMessageText->SetText(Message);
  FitPlain();
  // Must come after Open, which would stop this timer along with the rest.
  StartSequence("AutoClose", AutoClose(AutoCloseDelay));
}

void UI_Message::Open(bool buying) {
  // A timer or close left from the previous message would otherwise hide the new one.
  StopAllSequences();
  Tween::FadeTo(Black, 1.0f, 0.3f);
  BuyItemBox->SetActive(buying);
  MessageBox->SetActive(!buying);
  MessageView->SetActive(true);
  Box->localScale = GameData::Size0;
  Tween::ScaleTo(Box, GameData::Size1, 0.3f).SetEase(Ease::easeOutExpo);
}

Seq UI_Message::AutoClose(float delay) {
  co_await Wait(delay);
  StartClose();
}

void UI_Message::StartClose() {
  StopSequence("Close");
  StartSequence("Close", CloseSeq());
}

Seq UI_Message::CloseSeq() {
  Tween::FadeTo(Black, 0.0f, 0.2f);
  co_await UI_Part::PopOut(Box, MessageView);
}

void UI_Message::CloseMessage() {
  if (!AllFound()) return;  // the scene's errors say what is missing
  // Without this the timer would start a second close after the tap.
  StopSequence("AutoClose");
  StartClose();
}

void UI_Message::TapYes() {
  // The box closes itself only when CallOwner returns false; otherwise closing is left to the
  // owner's handler.
  if (!UI_Part::CallOwner(this, onYes_)) CloseMessage();
}

void UI_Message::TapNo() {
  if (!UI_Part::CallOwner(this, onNo_)) CloseMessage();
}

void UI_Message::DescribeState(nlohmann::json& j) const {
  j["AutoClosePending"] = IsRunning("AutoClose");
  j["Closing"] = IsRunning("Close");
}
