// The loading screen between the map (or the notebook) and a round: loads
// the round's words and opens the quiz of the chosen way of playing; after a
// language change it goes back to the map instead.
#pragma once
#include "Script/Main/Screen.h"

class Main_Loading : public Screen {
 public:
  BEHAVIOUR_CLASS;
  Main_Loading() : Screen(nullptr, Need::Optional) {}
  void Start() override;
  void DescribeState(nlohmann::json& j) const override;

  Ref<> LoadingText{this, "LoadingText"};
  OptionalRef<> LoadingHat{this, "LoadingHat"};  // Pimo in its hat, where the scene shows it

 private:
  Seq textAnimation();
  static constexpr double kShownAtLeast = 0.5;
  // The round's opening takes 3.7 s to its first question: what will be in
  // well within that need not hold this screen.
  static constexpr double kInByIntroEnd = 3.0;
  Seq WaitToGame();
  Seq ChangeLan();
  std::string next_;
};
