// The base of every screen's controller (Main_*), the behaviour that runs
// its scene. What the screens other than the quizzes share: taps are taken
// only while the screen stands by (MyProcess, the input gate), effects play
// on its SE_AudioPlayer, and it leaves by fading out, waiting and loading
// the next scene.
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"

class AudioPlayer;
class UI_BlackFadeInOut;

class Screen : public Behaviour {
 public:
  bool IsController() const override { return true; }

  enum class Process { wait = 0, Standby = 1 };
  static const char* ProcessName(Process p) { return p == Process::Standby ? "Standby" : "wait"; }
  Process MyProcess = Process::wait;
  Ref<AudioPlayer> SE_AudioPlayer;

 protected:
  // A screen that plays no effects says so: its scene needs no effects player.
  explicit Screen(Need effects = Need::Required) : SE_AudioPlayer(this, "SE_AudioPlayer", effects) {}

  // The input gate: a handler does nothing unless the screen stands by (a
  // tap it turns away says so to the script driver).
  bool Standby() const;
  // An effect from Sound/SE on the screen's effects player.
  void PlaySE(const std::string& name);
  // Fades to black over `seconds` and waits as long.
  Seq FadeAway(UI_BlackFadeInOut* fade, double seconds);
  // The same, then the next scene.
  Seq Leave(UI_BlackFadeInOut* fade, double seconds, std::string scene);
};
