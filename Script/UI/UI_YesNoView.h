// A yes/no question with an optional coin row. The yes control calls the
// owner's handler named by the setting "OnYes" (which does the work and
// closes the box); no and close controls just close it. The coin row's
// amount and place are settings too ("Coins", "CoinsPos"), since the
// question that makes room for it differs per screen.
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_YesNoView : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_YesNoView();
  void Configure(Config& c) override;
  void Awake() override;
  void Update() override;  // Enter: yes

  void ShowMessage(const std::string& Message);
  void ShowMessageNOMoney(const std::string& Message);
  void CloseMessage();

  Ref<> MessageView{this, PanelPart("MessageView")};
  Ref<> Box{this, PanelPart("Box")};
  Ref<> MessageText{this, PanelPart("MessageText")};
  Ref<> Money{this, PanelPart("Money")};
  OptionalRef<> MoneyAmount{this, PanelPart("MoneyAmount")};
  OptionalRef<> Yes{this, PanelPart("Yes")};  // Enter presses it

 private:
  void Show(const std::string& Message, bool withMoney);
  void TapYes();
  std::string onYes_;
  std::string coins_;
  bool hasCoinsPos_ = false;
  Vec3 coinsPos_;
};
