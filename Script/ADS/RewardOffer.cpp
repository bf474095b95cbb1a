/*
 * Carries a rewarded offer from loading to payment, acting as the service's load and show
 * listener. Start picks the ad unit, a subclass calls LoadOffer, and a loaded video leads to
 * OfferReady. ShowAd hides the button and starts the video; OnShowComplete then pays. Start must
 * come before LoadOffer, because _adUnitId is empty until then.
 */
#include "Script/ADS/RewardOffer.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/ADS/AD_Manager.h"

using namespace Advertisements;

RewardOffer::RewardOffer(std::string button, std::string money) : _showAdButton(this, button), MyMoney(this, money) {}

void RewardOffer::Configure(Config& c) {
  _showAdButton.Rename(c.String("_showAdButton", _showAdButton.Name()));
  Player_SE.Rename(c.String("Player_SE", Player_SE.Name()));
  MyMoney.Rename(c.String("MyMoney", MyMoney.Name()));
}

void RewardOffer::Start() {
  _adUnitId = Device::Platform() == "iPhone" ? AD_Manager::IOsAdUnitId : AD_Manager::AndroidAdUnitId;
  // Disabled until a video has loaded and OfferReady enables it.
  if (_showAdButton) _showAdButton->SetInteractable(false);
}

void RewardOffer::LoadOffer() {
  Log::Write("Loading RewardAd: " + _adUnitId);
  AdService::Get().Load(_adUnitId, this);
}

void RewardOffer::OnAdLoaded(const std::string& adUnitId) {
  Log::Write("Ad Loaded: " + adUnitId);
  // An answer for another ad unit, or one without a button to bring up, is only logged.
  if (adUnitId != _adUnitId || !_showAdButton) return;
  OfferReady();
}

void RewardOffer::ShowAd() {
  if (_showAdButton) {
    // Taken down before the request, so one loaded video can't be started twice from this button.
    _showAdButton->SetInteractable(false);
    _showAdButton->SetActive(false);
  }
  AdService::Get().Show(_adUnitId, this);
  Log::Write("Ad Show!");
}

void RewardOffer::OnShowComplete(const std::string& adUnitId, ShowCompletionState state) {
  // A skipped or unknown ending stops here, with no panel, coins, sound or save.
  if (adUnitId != _adUnitId || state != ShowCompletionState::COMPLETED) return;
  Log::Write("Rewarded ad watched to the end: 500 coins");
  ShowReward();
  if (MyMoney) MyMoney->AddMoney(AD_Manager::RewardMoney);
  if (Player_SE)
    if (auto clip = Resources::LoadClip("Sound/SE/SE_coin")) Player_SE->PlayOneShot(clip);
  // Saved last, after the coins have been added.
  Prefs::Save();
}

void RewardOffer::OnAdFailedToLoad(const std::string& adUnitId, LoadError error, const std::string& message) {
  Log::Write("Error loading Ad Unit " + adUnitId + ": " + Name(error) + " - " + message);
}

void RewardOffer::OnShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) {
  Log::Write("Error showing Ad Unit " + adUnitId + ": " + Name(error) + " - " + message);
}

void RewardOffer::OnDestroy() {
  Log::Write("DestoryButton~");
  // The button may outlive this component, so its click handler is dropped here.
  if (_showAdButton && _showAdButton->button) _showAdButton->button->onClick = nullptr;
}
