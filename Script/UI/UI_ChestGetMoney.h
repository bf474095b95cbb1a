// The chest panel that celebrates a coin reward: a box grows open with a
// message, the chest opens, the amount flies out and the box closes by
// itself. It only shows the amount; the owner pays through UI_Money. A tap
// on the closed chest calls the owner's handler named by "OnChest".
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_ChestGetMoney : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_ChestGetMoney();
  void Configure(Config& c) override;

  void ShowBox(const std::string& Message);
  void OpenChest(int MoneyNum);
  void CloseMessage();

  Ref<> MessageView{this, Child("MessageView")};
  Ref<> Box{this, Child("Box")};
  Ref<> MessageText{this, Child("MessageText")};
  Ref<> ChestBtn{this, Child("ChestBtn")};
  Ref<> ChestOpen{this, Child("ChestOpen")};
  Ref<> shine{this, Child("shine")};
  Ref<> MoneyMessage{this, Child("MoneyMessage")};
  Ref<> MoneyGet{this, Child("MoneyGet")};

 private:
  void TapChest();
  Seq ShowSeq();
  Seq CloseView();
  std::string onChest_;
};
