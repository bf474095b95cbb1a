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

  Ref<> MessageView{this, PanelPart("MessageView")};
  Ref<> Box{this, PanelPart("Box")};
  Ref<> MessageText{this, PanelPart("MessageText")};
  Ref<> ChestBtn{this, PanelPart("ChestBtn")};
  Ref<> ChestOpen{this, PanelPart("ChestOpen")};
  Ref<> shine{this, PanelPart("shine")};
  Ref<> MoneyMessage{this, PanelPart("MoneyMessage")};
  Ref<> MoneyGet{this, PanelPart("MoneyGet")};

 private:
  void TapChest();
  Seq CloseView();
  std::string onChest_;
};
