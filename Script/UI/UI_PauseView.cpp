/*
 * Resumes the round from the keyboard, or leaves it: the exit tells the quiz screen's handler,
 * clears the star values, fades to black and loads the next scene. Once leaving_ is set, keys and
 * taps do nothing.
 */
#include "Script/UI/UI_PauseView.h"

#include "Engine/Scene/Scene.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/GameData.h"
#include "Script/UI/UI_Keyboard.h"
#include "Script/UI/UI_Part.h"

REGISTER_BEHAVIOUR(UI_PauseView)

UI_PauseView::UI_PauseView() { Bind("TapExit", &UI_PauseView::TapExit); }

void UI_PauseView::Configure(Config& c) { onExit_ = c.String("OnExit", ""); }

void UI_PauseView::Update() {
  if (leaving_) return;
  if (!UI_Keyboard::PressOnEnter(Resume)) UI_Keyboard::PressOnKey("back", Resume);
}

void UI_PauseView::TapExit() {
  if (leaving_ || !Black2) return;  // a second tap while fading changes nothing
  leaving_ = true;
  UI_Part::CallOwner(this, onExit_);
  // This has to come before the Exit sequence starts, or it would stop that one too and the scene
  // would never change.
  StopAllSequences();
  // The map plays no star animation for an abandoned round.
  GameData::Current().TempOldStageStar = 0;
  GameData::Current().TempNewStageStar = 0;
  Black2->SetAlpha(0);
  Black2->SetActive(true);
  Tween::FadeTo(Black2, 1.0f, 0.5f);
  StartSequence("Exit", ExitSeq());
}

Seq UI_PauseView::ExitSeq() {
  co_await Wait(0.5);
  SceneManager::Get().LoadScene(GameData::Current().IfPLayWrongWord ? "Scene_WrongWord" : "Scene_Menu");
}
