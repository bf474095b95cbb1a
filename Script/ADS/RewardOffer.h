// What the two rewarded offers share (the result page's, RewardAD, and
// Ruru's, RewardADRURU): the offer's button, loading a video for the
// platform's ad unit, and on a video watched to the end the 500 coins, the
// coin sound and a save. Each offer decides when to load, how its button
// comes up and how it shows the reward.
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Script/ADS/AdService.h"

#include "Script/UI/UI_Money.h"

class AudioPlayer;

class RewardOffer : public Behaviour, public Advertisements::LoadListener, public Advertisements::ShowListener {
 public:
  void Configure(Config& c) override;  // the widgets' names, when they differ
  void Start() override;               // picks the ad unit, greys the button
  void OnDestroy() override;

  virtual void ShowAd();

  void OnAdLoaded(const std::string& adUnitId) override;
  void OnAdFailedToLoad(const std::string& adUnitId, Advertisements::LoadError error, const std::string& message) override;
  void OnShowFailure(const std::string& adUnitId, Advertisements::ShowError error, const std::string& message) override;
  void OnShowStart(const std::string&) override {}
  void OnShowClick(const std::string&) override {}
  void OnShowComplete(const std::string& adUnitId, Advertisements::ShowCompletionState state) override;

  Ref<> _showAdButton;
  std::string _adUnitId;
  Ref<AudioPlayer> Player_SE{this, "SE_AudioPlayer"};
  Ref<UI_Money> MyMoney;

 protected:
  RewardOffer(std::string button, std::string money);
  void LoadOffer();                  // asks the service for a video
  virtual void OfferReady() = 0;     // the video has loaded: bring the button up
  virtual void ShowReward() = 0;     // watched to the end: before the coins are paid
};
