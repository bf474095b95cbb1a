#include "Script/ADS/RewardADRURU.h"

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Res/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/ADS/AD_Manager.h"
#include "Script/Data/GameData.h"
#include "Script/UI/UI_Money.h"

REGISTER_BEHAVIOUR(RewardADRURU)

using namespace Advertisements;

RewardADRURU::RewardADRURU() {
  Bind("ShowAd", &RewardADRURU::ShowAd);
  Bind("CloseGetMoney", &RewardADRURU::CloseGetMoney);
}

void RewardADRURU::Configure(Config& c) {
  button_ = c.String("_showAdButton", button_);
  se_ = c.String("Player_SE", se_);
  money_ = c.String("MyMoney", money_);
  view_ = c.String("GetMoneyView", view_);
}

void RewardADRURU::Awake() {
  _showAdButton = Find(button_);
  if (Widget* w = Find(se_)) Player_SE = w->audio.get();
  MyMoney = FindBehaviour<UI_Money>(money_);
  GetMoneyView = Find(view_);
}

void RewardADRURU::Start() {
  _adUnitId = Device::Platform() == "iPhone" ? _iOsAdUnitId : _androidAdUnitId;
  if (_showAdButton) _showAdButton->SetInteractable(false);
  GameData::RuruCount++;
  Log::Write("RuruCount=" + std::to_string(GameData::RuruCount));
  if (GameData::RuruCount % 3 == 0 && GameData::IfAdsInit) {
    Log::Write("Loading RewardAd: " + _adUnitId);
    AdService::Get().Load(_adUnitId, this);
  }
}

void RewardADRURU::OnAdLoaded(const std::string& adUnitId) {
  Log::Write("Ad Loaded: " + adUnitId);
  if (adUnitId != _adUnitId || !_showAdButton) return;
  _showAdButton->SetActive(true);
  _showAdButton->SetInteractable(true);
}

void RewardADRURU::ShowAd() {
  if (!_showAdButton || !_showAdButton->Interactable()) return;
  _showAdButton->SetInteractable(false);
  _showAdButton->SetActive(false);
  AdService::Get().Show(_adUnitId, this);
  Log::Write("Ad Show!");
}

void RewardADRURU::OnShowComplete(const std::string& adUnitId, ShowCompletionState state) {
  if (adUnitId != _adUnitId || state != ShowCompletionState::COMPLETED) return;
  Log::Write("Rewarded ad watched to the end: 500 coins");
  if (GetMoneyView) {
    GetMoneyView->SetPosition({0, 0, 0});  // the middle of the screen, whatever edge the offer hangs from
    GetMoneyView->SetActive(true);
  }
  if (MyMoney) MyMoney->AddMoney(AD_Manager::RewardMoney);
  if (Player_SE)
    if (auto clip = Resources::LoadClip("Sound/SE/SE_coin")) Player_SE->PlayOneShot(clip);
  Prefs::Save();
}

void RewardADRURU::CloseGetMoney() {
  if (GetMoneyView) GetMoneyView->SetActive(false);
}

void RewardADRURU::OnAdFailedToLoad(const std::string& adUnitId, LoadError error, const std::string& message) {
  Log::Write("Error loading Ad Unit " + adUnitId + ": " + Name(error) + " - " + message);
}

void RewardADRURU::OnShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) {
  Log::Write("Error showing Ad Unit " + adUnitId + ": " + Name(error) + " - " + message);
}

void RewardADRURU::OnDestroy() {
  Log::Write("DestoryButton~");
  if (_showAdButton && _showAdButton->button) _showAdButton->button->onClick = nullptr;
}

void RewardADRURU::DescribeState(nlohmann::json& j) const {
  j["RuruOffer"] = _showAdButton && _showAdButton->ActiveInHierarchy() && _showAdButton->Interactable();
}
