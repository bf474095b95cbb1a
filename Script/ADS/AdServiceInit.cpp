/*
 * Starts the advertising service from a scene component and records success in
 * GameData::IfAdsInit. Settings must be in place before Start, which passes them to the service
 * with this object as listener; the answer arrives in one of the two callbacks.
 */
#include "Script/ADS/AdServiceInit.h"

#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Device/Device.h"
#include "Engine/Scene/Scene.h"
#include "Script/Data/GameData.h"

REGISTER_BEHAVIOUR(AdServiceInit)

void AdServiceInit::Configure(Config& c) {
  AdConfig cfg = AdConfig::Load();
  // A value in the scene entry wins; otherwise the one from AdConfig is used.
  _androidGameId = c.String("_androidGameId", cfg._androidGameId);
  _iOsGameId = c.String("_iOsGameId", cfg._iOsGameId);
  _testMode = c.Bool("_testMode", cfg._testMode);
}

void AdServiceInit::Begin() {
  Scene* s = SceneManager::Get().Current();
  // A second call in the same scene adds nothing.
  if (!s || s->Find("AdServiceInit")) return;
  auto w = std::make_unique<Widget>("AdServiceInit");
  w->size = {1, 1};
  Config none(nlohmann::json::object(), "AdServiceInit");
  // Configured with an empty entry before the widget joins the scene, so Start finds the AdConfig
  // values.
  w->AddBehaviour<AdServiceInit>()->Configure(none);
  s->AddWidget(std::move(w));
}

void AdServiceInit::Start() { InitializeAds(); }

void AdServiceInit::InitializeAds() {
  _gameId = Device::Platform() == "iPhone" ? _iOsGameId : _androidGameId;
  AdService::Get().Initialize(_gameId, _testMode, this);
}

void AdServiceInit::OnInitializationComplete() {
  Log::Write("Ads initialization complete.");
  GameData::Current().IfAdsInit = true;
}

void AdServiceInit::OnInitializationFailed(Advertisements::InitializationError error, const std::string& message) {
  Log::Write(std::string("Ads initialization failed: ") + Advertisements::Name(error) + " - " + message);
}
