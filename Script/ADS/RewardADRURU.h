// The character offer: on every third start of its screen (the 2nd, 5th,
// 8th ... of a run) and once the service is up, Ruru offers a video for 500
// coins; the offer's button shows only when the video has loaded.
#pragma once
#include <string>

#include "Script/ADS/RewardOffer.h"

class RewardADRURU : public RewardOffer {
 public:
  BEHAVIOUR_CLASS;
  RewardADRURU();
  void Configure(Config& c) override;
  void Start() override;
  void DescribeState(nlohmann::json& j) const override;

  void ShowAd() override;  // only while the offer's button is up
  void CloseGetMoney();

  Ref<> GetMoneyView{this, "RuruGetMoney"};
  // Over the chick's head, up with its button: the offer plays a video for coins.
  OptionalRef<> CaptionPlate{this, "RuruAdPlate"};
  OptionalRef<> Caption{this, "RuruAdLabel"};
  Widget* RewardView = nullptr;

 protected:
  void OfferReady() override;
  void ShowReward() override;
};
