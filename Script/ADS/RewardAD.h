// The result page's offer: every third finished round a video can be
// watched for 500 coins, paid only when it was watched to the end.
// Scene entry: {"type": "RewardAD"} on the result page; the settings name
// its widgets when they differ from the defaults below.
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Script/ADS/AdService.h"

class AudioPlayer;
class UI_ChestGetMoney;
class UI_Money;

class RewardAD : public Behaviour, public Advertisements::LoadListener, public Advertisements::ShowListener {
 public:
  BEHAVIOUR_CLASS;
  RewardAD();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowAd();
  void SetMoney();

  void OnAdLoaded(const std::string& adUnitId) override;
  void OnAdFailedToLoad(const std::string& adUnitId, Advertisements::LoadError error, const std::string& message) override;
  void OnShowFailure(const std::string& adUnitId, Advertisements::ShowError error, const std::string& message) override;
  void OnShowStart(const std::string&) override {}
  void OnShowClick(const std::string&) override {}
  void OnShowComplete(const std::string& adUnitId, Advertisements::ShowCompletionState state) override;

  Widget* _showAdButton = nullptr;
  std::string _androidAdUnitId = "Android_Rewarded";
  std::string _iOsAdUnitId = "iOS_Rewarded";
  std::string _adUnitId;
  UI_ChestGetMoney* RewardView = nullptr;
  AudioPlayer* Player_SE = nullptr;
  UI_Money* MyMoney = nullptr;
  Widget* Money = nullptr;

 private:
  std::string button_ = "RewardADSButton", view_ = "RewardView", se_ = "SE_AudioPlayer", money_ = "MyMoney",
              label_ = "Money.MoneyText";
};
