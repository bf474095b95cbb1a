#include "Script/UI/UI_Money.h"

#include "Engine/Core/Time.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Tween/Tween.h"
#include "Script/Data/StoredValues.h"

REGISTER_BEHAVIOUR(UI_Money)

UI_Money::UI_Money() { Bind("ClearMoney", &UI_Money::ClearMoney); }

void UI_Money::SetMoney() {
  if (MoneyText) MoneyText->SetText(std::to_string(StoredValues::Money()));
}

void UI_Money::AddMoney(int Income) {
  // The balance stays within 0..kMaxMoney whatever was stored or paid.
  const int before = StoredValues::Money();
  const int after = StoredRange{0, StoredValues::kMaxMoney}.Clamp(int64_t{before} + Income);
  Prefs::SetInt("Money", after);
  Prefs::Save();
  // Two quick incomes count side by side; the later one ends on the final balance.
  StartSequence(SetNumber(before, after));
  StartSequence(MoneyAni());
}

void UI_Money::ShowIncome(int before, int after) {
  StartSequence(SetNumber(before, after));
  StartSequence(MoneyAni());
}

bool UI_Money::CostMoney(int Price, bool save) {
  // In 64 bits: no stored balance or price can wrap round to "covered".
  const int64_t before = StoredValues::Money();
  if (Price < 0 || before - Price < 0) return false;
  const int after = static_cast<int>(before - Price);
  Prefs::SetInt("Money", after);
  if (save) Prefs::Save();
  if (MoneyText) MoneyText->SetText(std::to_string(after));
  StartSequence(MoneyAni());
  return true;
}

void UI_Money::ClearMoney() {
  Prefs::SetInt("Money", 0);
  Prefs::Save();
  if (MoneyText) MoneyText->SetText("0");
}

Seq UI_Money::SetNumber(int FormValue, int ToValue) {
  if (!MoneyText) co_return;
  const float to = static_cast<float>(ToValue);
  const float AddValue = (to - static_cast<float>(FormValue)) / (ShowTime / Interval);
  float TargetValue = static_cast<float>(FormValue);
  // Steps are timed from the start, so frame rounding does not add up.
  const double start = Time::time();
  for (int i = 1;; ++i) {
    TargetValue = TargetValue + AddValue;
    if (TargetValue > to) TargetValue = to;
    // The last step shows the balance itself: a float holds large ones only roughly.
    const bool last = TargetValue >= to || AddValue < 0;  // a count down is clamped on its first step
    MoneyText->SetText(std::to_string(last ? ToValue : static_cast<int>(TargetValue)));
    if (last) break;
    co_await Wait(start + i * static_cast<double>(Interval) - Time::time());
  }
}

Seq UI_Money::MoneyAni() {
  if (!MoneyText) co_return;
  Tween::ScaleTo(MoneyText, {1.2f, 1.2f, 1.2f}, 0.2f).SetEase(Ease::easeOutExpo);
  co_await Wait(0.2);
  Tween::ScaleTo(MoneyText, {1, 1, 1}, 0.2f).SetEase(Ease::easeOutExpo);
}
