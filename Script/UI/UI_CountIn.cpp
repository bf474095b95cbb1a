/*
 * Waits alone set the pace; the tweens run alongside and may overlap the next step. The waits add
 * up to 3 seconds (0.5 + 3 × 0.6 + 2 × 0.2 + 0.3), and the three widgets must exist throughout.
 */
#include "Script/UI/UI_CountIn.h"

#include "Engine/Scene/Widget.h"
#include "Engine/Tween/Tween.h"

Seq UI_CountIn(Widget* StartShow, Widget* CountText, Widget* Count321, float restY,
               std::function<void(const std::string&)> playSE) {
  Tween::MoveTo(StartShow, {0, restY, 0}, 0.6f).SetEase(Ease::easeOutSine).Local();
  co_await Wait(0.5);
  // The scene shows "3"; the later passes write their digit first.
  static const char* kDigits[] = {nullptr, "2", "1"};
  for (int pass = 0; pass < 3; ++pass) {
    if (kDigits[pass]) CountText->SetText(kDigits[pass]);
    Tween::ScaleTo(Count321, {1, 1, 1}, 0.5f).SetEase(Ease::easeOutBack);
    co_await Wait(0.1);
    playSE("SE_count");
    co_await Wait(0.5);
    if (pass < 2) {
      Tween::ScaleTo(Count321, {0, 0, 1}, 0.2f);
      co_await Wait(0.2);
    }
  }
  Tween::MoveTo(StartShow, {0, 560, 0}, 0.5f);
  co_await Wait(0.3);
}
