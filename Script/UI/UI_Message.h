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

  Ref<> MessageView{this, Child("MessageView")};
  Ref<> Box{this, Child("Box")};
  Ref<> MessageBox{this, Child("MessageBox")};
  Ref<> NormalMessageText{this, Child("NormalMessageText")};
  Ref<> BuyItemBox{this, Child("BuyItemBox")};
  Ref<> BuyText{this, Child("BuyText")};
  Ref<> MessagePrice{this, Child("MessagePrice")};
  Ref<> Black{this, Child("Black")};
  OptionalRef<> OK{this, Child("OK")};  // Enter presses OK, or Yes to a purchase
  OptionalRef<> Yes{this, Child("Yes")};
  static constexpr float AutoCloseDelay = 1.0f;

 private:
  void TapYes();
  void TapNo();
  void StartClose();
  Seq CloseSeq();
  Seq AutoClose(float delay);
  std::string onYes_, onNo_;
};
