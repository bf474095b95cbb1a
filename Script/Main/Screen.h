// The base of every screen's controller (Main_*), the behaviour that runs
// its scene. What the screens other than the quizzes share: taps are taken
// only while the screen stands by (MyProcess, the input gate), effects play
// on its SE_AudioPlayer, it opens by fading in from black and then stands
// by, it leaves with a sound by fading out, waiting and loading the next
// scene, and it hears the back key through OnBack.
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Script/UI/UI_BlackFadeInOut.h"

class AudioPlayer;

class Screen : public Behaviour {
 public:
  bool IsController() const override { return true; }

  enum class Process { wait = 0, Standby = 1 };
  static const char* ProcessName(Process p) { return p == Process::Standby ? "Standby" : "wait"; }
  Process MyProcess = Process::wait;
  // The script driver's `state` of a screen: at least whether it stands by
  // (a screen that reports more writes this too).
  void DescribeState(nlohmann::json& j) const override { j["MyProcess"] = ProcessName(MyProcess); }
  Ref<AudioPlayer> SE_AudioPlayer;
  // The screen fade: every screen has one but the routing screens; each
  // scene file names its own widget for it.
  Ref<UI_BlackFadeInOut> Fade;

 protected:
  // `fade` is the name of the scene's screen fade (nullptr: a screen without
  // one). A screen that plays no effects says so: its scene needs no
  // effects player.
  explicit Screen(const char* fade, Need effects = Need::Required)
      : SE_AudioPlayer(this, "SE_AudioPlayer", effects),
        Fade(this, fade ? fade : "", fade ? Need::Required : Need::Optional) {}

  // The input gate: a handler does nothing unless the screen stands by (a
  // tap it turns away says so to the script driver).
  bool Standby() const;
  // An effect from Sound/SE on the screen's effects player.
  void PlaySE(const std::string& name);
  // Opening: the player's sound switches on `music` and the effects player,
  // and the music started when the scene gives it a clip.
  void StartMusic(AudioPlayer* music);
  // Opening: fades in over `seconds`, waits as long, then stands by.
  Seq OpenAfterFade(double seconds);
  // Fades to black over `seconds` and waits as long.
  Seq FadeAway(double seconds);
  // The same, then the next scene.
  Seq Leave(double seconds, std::string scene);
  // Leaving on a tap: stops taking taps, plays the effect `sound`, stops the
  // screen's sequences and leaves for `scene` (the sequence "OutScene").
  void LeaveWithSound(const std::string& sound, double seconds, std::string scene);
};
