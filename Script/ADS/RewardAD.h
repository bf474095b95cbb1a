// The result page's offer: every third finished round a video can be
// watched for 500 coins, paid only when it was watched to the end.
// Scene entry: {"type": "RewardAD"} on the result page; the settings name
// its widgets when they differ from the defaults below.
#pragma once
#include <string>

#include "Script/ADS/RewardOffer.h"

#include "Script/UI/UI_ChestGetMoney.h"

class RewardAD : public RewardOffer {
 public:
  BEHAVIOUR_CLASS;
  RewardAD();
  void Configure(Config& c) override;
  void Start() override;

  void SetMoney();

  Ref<UI_ChestGetMoney> RewardView{this, "RewardView"};
  Ref<> Money{this, "Money.MoneyText"};

 protected:
  void OfferReady() override;
  void ShowReward() override;
};
