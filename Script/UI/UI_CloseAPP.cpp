#include "Script/UI/UI_CloseAPP.h"

#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_CloseAPP)

UI_CloseAPP::UI_CloseAPP() {
  Bind("ShowView", &UI_CloseAPP::ShowView);
  Bind("CloseView", &UI_CloseAPP::CloseView);
  Bind("CloseExitApp", &UI_CloseAPP::CloseExitApp);
}

void UI_CloseAPP::Resolve() {
  if (!ThisView) ThisView = UI_Part::Find(this, "ThisView");
}

void UI_CloseAPP::Awake() { Resolve(); }

void UI_CloseAPP::ShowView() {
  Resolve();
  if (ThisView) ThisView->SetActive(true);
}

void UI_CloseAPP::CloseView() {
  Resolve();
  if (ThisView) ThisView->SetActive(false);
}

void UI_CloseAPP::CloseExitApp() {
  Log::Write("ExitAPP");
  Device::Quit();
}
