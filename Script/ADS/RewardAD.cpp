/*
 * Offers a rewarded video on the result page and pays for it. Awake finds the widgets, Start asks
 * for a video on qualifying rounds, OnAdLoaded arms the button, ShowAd plays the video and
 * OnShowComplete pays. The button stays greyed until a load for this ad unit succeeds, and the
 * failure answers are only logged.
 */
#include "Script/ADS/RewardAD.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/ADS/AD_Manager.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/UI/UI_ChestGetMoney.h"
#include "Script/UI/UI_Money.h"
#include "Script/Data/StoredValues.h"

REGISTER_BEHAVIOUR(RewardAD)

using namespace Advertisements;

RewardAD::RewardAD() { Bind("SetMoney", &RewardAD::SetMoney); }

void RewardAD::Configure(Config& c) {
  button_ = c.String("_showAdButton", button_);
  view_ = c.String("RewardView", view_);
  se_ = c.String("Player_SE", se_);
  money_ = c.String("MyMoney", money_);
  label_ = c.String("Money", label_);
}

void RewardAD::Awake() {
  _showAdButton = Find(button_);
  RewardView = FindBehaviour<UI_ChestGetMoney>(view_);
  if (Widget* w = Find(se_)) Player_SE = w->audio.get();
  MyMoney = FindBehaviour<UI_Money>(money_);
  Money = Find(label_);
}

void RewardAD::Start() {
  _adUnitId = Device::Platform() == "iPhone" ? _iOsAdUnitId : _androidAdUnitId;
  if (_showAdButton) _showAdButton->SetInteractable(false);
  // Any remainder leaves the button greyed and requests nothing. If RewardTimes is 3, a PlayTimes
  // of 6 loads a video and 7 does not.
  if (StoredValues::Get("PlayTimes", 1) % AD_Manager::RewardTimes != 0) return;
  Log::Write("Loading RewardAd: " + _adUnitId);
  AdService::Get().Load(_adUnitId, this);
  Log::Write("讀取獎勵廣告!");
}

void RewardAD::OnAdLoaded(const std::string& adUnitId) {
  Log::Write("Ad Loaded: " + adUnitId);
  // An answer for another placement must not arm this button.
  if (adUnitId != _adUnitId || !_showAdButton || !_showAdButton->button) return;
  // The click handler is attached only once a video is ready. It captures this, which is why
  // OnDestroy has to clear it.
  _showAdButton->button->onClick = [this] { ShowAd(); };
  _showAdButton->SetInteractable(true);
}

void RewardAD::ShowAd() {
  if (_showAdButton) {
    // Withdrawn before the service is called, so a second tap cannot ask for the same video again.
    _showAdButton->SetInteractable(false);
    _showAdButton->SetActive(false);
  }
  AdService::Get().Show(_adUnitId, this);
  Log::Write("Ad Show!");
}

void RewardAD::OnShowComplete(const std::string& adUnitId, ShowCompletionState state) {
  // SKIPPED and UNKNOWN stop here, before the chest, the coins and the save.
  if (adUnitId != _adUnitId || state != ShowCompletionState::COMPLETED) return;
  Log::Write("Rewarded ad watched to the end: 500 coins");
  if (RewardView) {
    RewardView->ShowBox(Text_GameMessage::GetMessage(4));
    RewardView->OpenChest(AD_Manager::RewardMoney);
  }
  if (MyMoney) MyMoney->AddMoney(AD_Manager::RewardMoney);
  if (Player_SE)
    if (auto clip = Resources::LoadClip("Sound/SE/SE_coin")) Player_SE->PlayOneShot(clip);
  // Saved last, so that settings changed by the steps above are included.
  Prefs::Save();
}

void RewardAD::OnAdFailedToLoad(const std::string& adUnitId, LoadError error, const std::string& message) {
  Log::Write("Error loading Ad Unit " + adUnitId + ": " + Name(error) + " - " + message);
}

void RewardAD::OnShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) {
  Log::Write("Error showing Ad Unit " + adUnitId + ": " + Name(error) + " - " + message);
}

void RewardAD::OnDestroy() {
  Log::Write("DestoryButton~");
  // The button may outlive this component, and a click would then run a handler on a destroyed
  // object.
  if (_showAdButton && _showAdButton->button) _showAdButton->button->onClick = nullptr;
}

// Shows the stored balance instead of adding to the displayed number, so repeated calls cannot
// count a reward twice.
void RewardAD::SetMoney() {
  if (!Money) return;
  Money->SetActive(false);
  Money->SetActive(true);
  Money->SetText(std::to_string(StoredValues::Money()));
}
