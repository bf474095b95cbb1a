// Pimo's speech bubble on the stage map: each talk hides the bubble, waits a
// moment, pops it up with a random line and a meow, then shrinks it away.
#pragma once
#include <memory>

#include "Engine/Scene/Behaviour.h"

class AudioClip;
class AudioPlayer;

class UI_Talk : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void DescribeState(nlohmann::json& j) const override;

  // One talk, cancelling a talk that is waiting or showing a line.
  void StartTalk();
  // Cancels a waiting talk and a pending close; a shown bubble stays.
  void StopTalk();
  // Puts line n of the talk table into the bubble and sizes the bubble to it.
  void ShowLine(int n);

  Ref<> TalkObj{this, Child("TalkObj")};
  Ref<> TalkBuble{this, Child("TalkBuble")};
  Ref<> TalkText{this, Child("TalkText")};
  std::shared_ptr<AudioClip> SE_meowTalk;
  Ref<AudioPlayer> Player_SE{this, "SE_AudioPlayer"};  // the setting "Player_SE" may name another

  static constexpr float TalkDelay = 2.5f;
  static constexpr float ShowTime = 3.0f;
  // The text's room inside the bubble: the bubble less its rim and tail.
  static constexpr float kMarginX = 26, kMarginY = 66, kTextHeight = 62;

 private:
  Seq Talk();
  Seq Close();
  int lastLine_ = -1;
};
