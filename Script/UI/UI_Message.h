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
  void Awake() override;
  void Update() override;  // Enter: OK, or yes to a purchase

  void ShowMessage(const std::string& Message);
  void ShowMessageAutoClose(const std::string& Message);
  void ShowBuyMessage(const std::string& message, int Price);
  void CloseMessage();
  void DescribeState(nlohmann::json& j) const override;

  Widget* MessageView = nullptr;
  Widget* Box = nullptr;
  Widget* MessageBox = nullptr;
  Widget* NormalMessageText = nullptr;
  Widget* BuyItemBox = nullptr;
  Widget* BuyText = nullptr;
  Widget* MessagePrice = nullptr;
  Widget* Black = nullptr;
  static constexpr float AutoCloseDelay = 1.0f;

 private:
  void Resolve();
  void TapYes();
  void TapNo();
  void StartClose();
  Seq CloseSeq();
  Seq AutoClose(float delay);
  std::string onYes_, onNo_;
};
