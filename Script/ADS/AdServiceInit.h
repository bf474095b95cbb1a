// Connects the game to the advertising service once, when its screen (the
// title) starts. Game identifiers and test mode come from Config/ads; a
// scene may override them in the behaviour's entry.
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Script/ADS/AdService.h"

class AdServiceInit : public Behaviour, public Advertisements::InitializationListener {
 public:
  BEHAVIOUR_CLASS;
  void Configure(Config& c) override;
  void Start() override;

  // For a screen that starts the service from code: adds the component to
  // the running scene, which then initialises on its next frame.
  static void Begin();

  void InitializeAds();
  void OnInitializationComplete() override;
  void OnInitializationFailed(Advertisements::InitializationError error, const std::string& message) override;

  std::string _androidGameId;
  std::string _iOsGameId;
  bool _testMode = true;
  std::string _gameId;
};
