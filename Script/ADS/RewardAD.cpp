#include "Script/ADS/RewardAD.h"

#include "Engine/Core/Log.h"
#include "Engine/Store/SettingsStore.h"
#include "Script/ADS/AD_Manager.h"
#include "Script/Text/Text_GameMessage.h"
#include "Script/UI/UI_ChestGetMoney.h"
#include "Script/Data/StoredValues.h"

REGISTER_BEHAVIOUR(RewardAD)

RewardAD::RewardAD() : RewardOffer("RewardADSButton", "MyMoney") { Bind("SetMoney", &RewardAD::SetMoney); }

void RewardAD::Configure(Config& c) {
  RewardOffer::Configure(c);
  RewardView.Rename(c.String("RewardView", RewardView.Name()));
  Money.Rename(c.String("Money", Money.Name()));
}

void RewardAD::Start() {
  RewardOffer::Start();
  if (StoredValues::Get("PlayTimes", 1) % AD_Manager::RewardTimes != 0) return;
  LoadOffer();
  Log::Write("讀取獎勵廣告!");
}

void RewardAD::OfferReady() {
  if (!_showAdButton->button) return;
  _showAdButton->button->onClick = [this] { ShowAd(); };
  _showAdButton->SetInteractable(true);
}

void RewardAD::ShowReward() {
  if (!RewardView) return;
  RewardView->ShowBox(Text_GameMessage::GetMessage(4));
  RewardView->OpenChest(AD_Manager::RewardMoney);
}

void RewardAD::SetMoney() {
  if (!Money) return;
  Money->SetActive(false);
  Money->SetActive(true);
  Money->SetText(std::to_string(StoredValues::Money()));
}
