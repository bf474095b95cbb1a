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

  Ref<> MessageView{this, Child("MessageView")};
  Ref<> Box{this, Child("Box")};
  Ref<> MessageText{this, Child("MessageText")};
  Ref<> Money{this, Child("Money")};
  OptionalRef<> MoneyAmount{this, Child("MoneyAmount")};
  OptionalRef<> Yes{this, Child("Yes")};  // Enter presses it

 private:
  void Show(const std::string& Message, bool withMoney);
  void TapYes();
  Seq OpenSeq();
  Seq CloseSeq();
  std::string onYes_;
  std::string coins_;
  bool hasCoinsPos_ = false;
  Vec3 coinsPos_;
};
