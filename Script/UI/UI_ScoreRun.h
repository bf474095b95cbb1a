// A text label that counts up to a new number in small timed steps: the
// running score of the quiz screens, the result page's correct-answer rate.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_ScoreRun : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Awake() override;

  // Counts the label from the number it shows to ToValue over ShowTime seconds.
  void NumberTo(float ShowTime, int ToValue);
  // The same, with "%" after every number.
  void NumberToPercent(float ShowTime, int ToValue);

  // The label that counts: the part the setting "Num" names, else this
  // widget's own text, else its first child with text, else its part "Num".
  Widget* Num = nullptr;
  static constexpr float Interval = 0.03f;

 private:
  void Resolve();
  void StartCount(float ShowTime, int ToValue, bool percent);
  Seq Count(int FromValue, int ToValue, float ShowTime, bool percent);
  OptionalRef<> NumPart{this, PanelPart("Num")};
  bool named_ = false;  // the setting names the label
};
