#include "Script/Main/Screen.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Script/UI/UI_BlackFadeInOut.h"

bool Screen::Standby() const {
  if (MyProcess == Process::Standby) return true;
  Input::TurnAway("the input gate: the screen is not standing by");
  return false;
}

void Screen::PlaySE(const std::string& name) {
  if (!SE_AudioPlayer) return;
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

Seq Screen::FadeAway(UI_BlackFadeInOut* fade, double seconds) {
  if (fade) fade->FadeOut(static_cast<float>(seconds));
  co_await Wait(seconds);
}

Seq Screen::Leave(UI_BlackFadeInOut* fade, double seconds, std::string scene) {
  co_await FadeAway(fade, seconds);
  SceneManager::Get().LoadScene(scene);
}
