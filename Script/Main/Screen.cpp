/*
 * Carries a screen from its fade-in to the loading of the next scene, with MyProcess as the gate
 * for taps. OpenAfterFade opens the gate as its last step. LeaveWithSound shuts it at once and
 * hands over to Leave, which waits out the fade before it switches scenes.
 */
#include "Script/Main/Screen.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Script/Data/GameData.h"
#include "Script/Main/Main_Empty.h"

bool Screen::Standby() const {
  if (MyProcess == Process::Standby) return true;
  Input::TurnAway("the input gate: the screen is not standing by");
  return false;
}

void Screen::PlaySE(const std::string& name) {
  if (!SE_AudioPlayer) return;
  if (auto clip = Resources::LoadClip("Sound/SE/" + name)) SE_AudioPlayer->PlayOneShot(clip);
}

void Screen::StartMusic(AudioPlayer* music) {
  GameData::ApplyVolumes(music, SE_AudioPlayer);
  if (music && music->clip) music->Play();
}

Seq Screen::OpenAfterFade(double seconds) {
  if (Fade) Fade->FadeIn(static_cast<float>(seconds));
  co_await Wait(seconds);
  MyProcess = Process::Standby;
}

Seq Screen::FadeAway(double seconds) {
  if (Fade) Fade->FadeOut(static_cast<float>(seconds));
  co_await Wait(seconds);
}

Seq Screen::Leave(double seconds, std::string scene) {
  // The next screen is made while this one fades out; through the routing
  // screen, the one it leads to.
  SceneManager::Get().BuildAhead(scene == "Scene_Empty" ? Main_Empty::Route() : scene);
  co_await FadeAway(seconds);
  SceneManager::Get().LoadScene(scene);
}

void Screen::LeaveWithSound(const std::string& sound, double seconds, std::string scene) {
  MyProcess = Process::wait;
  PlaySE(sound);
  // Stops first and starts after: the other way round, the leaving sequence would be stopped too.
  // An opening still waiting ends here, so it cannot set Standby again.
  StopAllSequences();
  StartSequence("OutScene", Leave(seconds, std::move(scene)));
}
