/*
 * Offers a video on every third count of RuruCount and opens a coin panel as the reward. Start
 * counts and may load, OfferReady brings up the button and its plate, and ShowAd takes them down
 * before the base class shows the video. RuruCount lives in GameData, so it outlasts this
 * component.
 */
#include "Script/ADS/RewardADRURU.h"

#include "Engine/Core/Log.h"
#include "Script/Data/GameData.h"
#include "Script/Text/Text_Screens.h"

REGISTER_BEHAVIOUR(RewardADRURU)

RewardADRURU::RewardADRURU() : RewardOffer("RuruAdButton", "MoneyUI") {
  Bind("ShowAd", &RewardADRURU::ShowAd);
  Bind("CloseGetMoney", &RewardADRURU::CloseGetMoney);
}

void RewardADRURU::Configure(Config& c) {
  RewardOffer::Configure(c);
  GetMoneyView.Rename(c.String("GetMoneyView", GetMoneyView.Name()));
}

void RewardADRURU::Start() {
  RewardOffer::Start();
  if (Caption) Caption->SetText(Text_Screens::Get(Text_Screens::Id::VideoForCoins));
  GameData::Current().RuruCount++;
  Log::Write("RuruCount=" + std::to_string(GameData::Current().RuruCount));
  // Checked once per start: if the service comes up later, this screen makes no offer. A count of
  // 3 or 6 loads, 4 or 5 doesn't.
  if (GameData::Current().RuruCount % 3 == 0 && GameData::Current().IfAdsInit) LoadOffer();
}

void RewardADRURU::OfferReady() {
  _showAdButton->SetActive(true);
  _showAdButton->SetInteractable(true);
  if (CaptionPlate) CaptionPlate->SetActive(true);
}

void RewardADRURU::ShowAd() {
  if (!_showAdButton || !_showAdButton->Interactable()) return;
  // The base class hides only the button, so the plate is hidden here.
  if (CaptionPlate) CaptionPlate->SetActive(false);
  RewardOffer::ShowAd();
}

void RewardADRURU::ShowReward() {
  if (!GetMoneyView) return;
  GetMoneyView->SetPosition({0, 0, 0});  // the middle of the screen, whatever edge the offer hangs from
  GetMoneyView->SetActive(true);
}

void RewardADRURU::CloseGetMoney() {
  if (GetMoneyView) GetMoneyView->SetActive(false);
}

void RewardADRURU::DescribeState(nlohmann::json& j) const {
  j["RuruOffer"] = _showAdButton && _showAdButton->ActiveInHierarchy() && _showAdButton->Interactable();
}
