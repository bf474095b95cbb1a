// The coin counter. Every change of the coin balance ("Money") goes through
// here: the new balance is stored and saved before its animation starts, so
// leaving the screen mid-count never loses coins.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_Money : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_Money();

  // Shows the stored balance.
  void SetMoney();
  // Adds income, saves, and counts the label up from the old balance.
  void AddMoney(int Income);
  // Counts the label up from `before` to `after`: for income that is
  // already stored (a round's coins are saved with its result).
  void ShowIncome(int before, int after);
  // Spends Price when the balance covers it; false (and no change) when not.
  // With save false the caller saves, together with what was bought.
  bool CostMoney(int Price, bool save = true);
  // Balance to 0, saved and shown at once.
  void ClearMoney();

  Ref<> MoneyText{this, Child("MoneyText")};
  static constexpr float ShowTime = 0.8f;
  static constexpr float Interval = 0.05f;

 private:
  Seq SetNumber(int FormValue, int ToValue);
  Seq MoneyAni();
};
