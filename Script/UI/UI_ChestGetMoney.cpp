/*
 * Takes a chest panel through its steps: ShowBox stops whatever was still playing and pops the box
 * in, OpenChest swaps the closed chest for the open one and starts the tweens, and CloseView ends
 * the show. A tap on the chest changes nothing here; it calls the owner's handler, and the chest
 * opens when OpenChest is called.
 */
#include "Script/UI/UI_ChestGetMoney.h"

#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_ChestGetMoney)

UI_ChestGetMoney::UI_ChestGetMoney() {
  Bind("CloseMessage", &UI_ChestGetMoney::CloseMessage);
  Bind("TapChest", &UI_ChestGetMoney::TapChest);
}

void UI_ChestGetMoney::Configure(Config& c) { onChest_ = c.String("OnChest", ""); }

void UI_ChestGetMoney::ShowBox(const std::string& Message) {
  if (!AllFound()) return;  // the scene's errors say what is missing
  StopAllSequences();
  Box->localScale = GameData::Size0;
  MessageText->SetText(Message);
  MessageView->SetActive(true);
  StartSequence("Show", UI_Part::PopIn(Box));
}

void UI_ChestGetMoney::OpenChest(int MoneyNum) {
  if (!AllFound()) return;  // the scene's errors say what is missing
  ChestBtn->SetActive(false);
  MoneyGet->SetText(std::to_string(MoneyNum));
  ChestOpen->SetActive(true);
  shine->SetActive(true);
  MoneyMessage->SetActive(true);
  Tween::MoveTo(MoneyMessage, {-41, 88, 0}, 0.8f).SetEase(Ease::easeOutExpo);
  Tween::ScaleTo(ChestOpen, {1.1f, 1.1f, 0}, 0.5f).SetEase(Ease::easeOutExpo);
  MessageText->SetActive(false);
  StartSequence("CloseAfterOpen", CloseView());
}

// The 1.0 s pause outlasts the 0.8 s and 0.5 s tweens of OpenChest, so the amount has landed
// before the box goes.
Seq UI_ChestGetMoney::CloseView() {
  co_await Wait(1.0);
  co_await UI_Part::PopOut(Box, MessageView);
}

void UI_ChestGetMoney::CloseMessage() {
  if (!AllFound()) return;  // the scene's errors say what is missing
  StopSequence("Close");
  StartSequence("Close", CloseView());
}

void UI_ChestGetMoney::TapChest() { UI_Part::CallOwner(this, onChest_); }
