// The result page's offer: every third finished round a video can be
// watched for 500 coins, paid only when it was watched to the end.
// Scene entry: {"type": "RewardAD"} on the result page; the settings name
// its widgets when they differ from the defaults below.
#pragma once
#include <string>

#include "Script/ADS/RewardOffer.h"

class UI_ChestGetMoney;

class RewardAD : public RewardOffer {
 public:
  BEHAVIOUR_CLASS;
  RewardAD();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;

  void SetMoney();

  UI_ChestGetMoney* RewardView = nullptr;
  Widget* Money = nullptr;

 protected:
  void OfferReady() override;
  void ShowReward() override;

 private:
  std::string view_ = "RewardView", label_ = "Money.MoneyText";
};
