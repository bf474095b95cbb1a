// Makes a picture blink at random moments: shows the closed-eyes picture
// (Item) for a moment now and then, while the widget it sits on is shown.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_Blink : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void OnEnable() override;
  void DescribeState(nlohmann::json& j) const override;

  Ref<> Item{this, ""};  // named by the setting "Item"
  int actNum = 0;

 private:
  Seq Blink();
};
