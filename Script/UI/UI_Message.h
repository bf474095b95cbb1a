// The message box: a plain message, one that closes itself after a second,
// or a purchase question with its price. The owner wires the purchase
// answers through the settings "OnYes" / "OnNo" (handler names of the scene).
#pragma once
#include "Engine/Scene/Behaviour.h"

class UI_Message : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  UI_Message();
  void Configure(Config& c) override;
  void Update() override;  // Enter: OK, or yes to a purchase

  void ShowMessage(const std::string& Message);
  void ShowMessageAutoClose(const std::string& Message);
  void ShowBuyMessage(const std::string& message, int Price);
  void CloseMessage();
  void DescribeState(nlohmann::json& j) const override;

  Ref<> MessageView{this, PanelPart("MessageView")};
  Ref<> Box{this, PanelPart("Box")};
  Ref<> MessageBox{this, PanelPart("MessageBox")};
  Ref<> NormalMessageText{this, PanelPart("NormalMessageText")};
  Ref<> BuyItemBox{this, PanelPart("BuyItemBox")};
  Ref<> BuyText{this, PanelPart("BuyText")};
  Ref<> MessagePrice{this, PanelPart("MessagePrice")};
  Ref<> Black{this, PanelPart("Black")};
  OptionalRef<> OK{this, PanelPart("OK")};  // Enter presses OK, or Yes to a purchase
  OptionalRef<> Yes{this, PanelPart("Yes")};
  static constexpr float AutoCloseDelay = 1.0f;

 private:
  void FitPlain();  // the box sized by a plain message
  // The dim and the box pop in, showing the purchase question or a message.
  void Open(bool buying);
  void TapYes();
  void TapNo();
  void StartClose();
  Seq CloseSeq();
  Seq AutoClose(float delay);
  std::string onYes_, onNo_;
};
