#include "Script/UI/UI_CloseAPP.h"

#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Script/UI/BoxFit.h"

REGISTER_BEHAVIOUR(UI_CloseAPP)

UI_CloseAPP::UI_CloseAPP() {
  Bind("ShowView", &UI_CloseAPP::ShowView);
  Bind("CloseView", &UI_CloseAPP::CloseView);
  Bind("CloseExitApp", &UI_CloseAPP::CloseExitApp);
}

void UI_CloseAPP::ShowView() {
  if (Box) BoxFit::Fit(Box, MessageText, nullptr, BoxFit::ButtonsOf(Box));
  if (ThisView) ThisView->SetActive(true);
}

void UI_CloseAPP::CloseView() {
  if (ThisView) ThisView->SetActive(false);
}

void UI_CloseAPP::CloseExitApp() {
  Log::Write("ExitAPP");
  // A web page with nowhere to go back to plays on: without the question.
  CloseView();
  Device::Quit();
}
