// The character offer: on every third start of its screen (the 2nd, 5th,
// 8th ... of a run) and once the service is up, Ruru offers a video for 500
// coins; the offer's button shows only when the video has loaded.
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Script/ADS/AdService.h"

class AudioPlayer;
class UI_Money;

class RewardADRURU : public Behaviour, public Advertisements::LoadListener, public Advertisements::ShowListener {
 public:
  BEHAVIOUR_CLASS;
  RewardADRURU();
  void Configure(Config& c) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void DescribeState(nlohmann::json& j) const override;

  void ShowAd();
  void CloseGetMoney();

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
  AudioPlayer* Player_SE = nullptr;
  UI_Money* MyMoney = nullptr;
  Widget* GetMoneyView = nullptr;
  Widget* RewardView = nullptr;

 private:
  std::string button_ = "RuruAdButton", se_ = "SE_AudioPlayer", money_ = "MoneyUI", view_ = "RuruGetMoney";
};
