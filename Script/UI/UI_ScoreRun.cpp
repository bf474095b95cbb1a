#include "Script/UI/UI_ScoreRun.h"

#include <cstdlib>

#include "Engine/Core/Time.h"
#include "Engine/Scene/Scene.h"

REGISTER_BEHAVIOUR(UI_ScoreRun)

void UI_ScoreRun::Configure(Config& c) {
  named_ = c.Has("Num");
  if (!named_) return;
  NumPart.Rename(c.String("Num", ""));
  NumPart.Require();
}

void UI_ScoreRun::Resolve() {
  if (Num) return;
  if (named_) {
    Num = NumPart;
  } else if (widget->text) {
    Num = widget;
  } else {
    for (auto& c : widget->Children())
      if (c->text) {
        Num = c.get();
        break;
      }
    if (!Num) Num = NumPart;
    if (!Num && GetScene()) GetScene()->Error(ClassName() + " on '" + widget->name + "': missing part 'Num'");
  }
}

void UI_ScoreRun::Awake() { Resolve(); }

void UI_ScoreRun::NumberTo(float ShowTime, int ToValue) { StartCount(ShowTime, ToValue, false); }

void UI_ScoreRun::NumberToPercent(float ShowTime, int ToValue) { StartCount(ShowTime, ToValue, true); }

void UI_ScoreRun::StartCount(float ShowTime, int ToValue, bool percent) {
  Resolve();
  if (!Num) return;
  StopSequence("Count");
  // The label holds the number a previous count left ("120" or "80%").
  int from = std::atoi(Num->Text().c_str());
  StartSequence("Count", Count(from, ToValue, ShowTime, percent));
}

Seq UI_ScoreRun::Count(int FromValue, int ToValue, float ShowTime, bool percent) {
  const float to = static_cast<float>(ToValue);
  const float step = (to - static_cast<float>(FromValue)) / (ShowTime / Interval);
  float value = static_cast<float>(FromValue);
  // Steps are timed from the start, so frame rounding does not add up.
  const double start = Time::time();
  for (int i = 1;; ++i) {
    value = value + step;
    if (value > to) value = to;
    std::string shown = std::to_string(static_cast<int>(value));
    if (percent) shown += "%";
    Num->SetText(shown);
    // A count down lands on its target in one step (it cannot overshoot it).
    if (value >= to || step <= 0) break;
    co_await Wait(start + i * static_cast<double>(Interval) - Time::time());
  }
}
