// Test mode of the advertising service: initialises and loads after short
// delays and shows a stand-in advertisement (ADS_TestOverlay). With test
// mode off it refuses to initialise: this build carries no real service.
#pragma once
#include <optional>
#include <set>

#include "Script/ADS/AdService.h"

class ADS_TestService : public AdService {
 public:
  explicit ADS_TestService(AdConfig c);
  void Initialize(const std::string& gameId, bool testMode, Advertisements::InitializationListener* listener) override;
  bool IsInitialized() const override;
  void Load(const std::string& placementId, Advertisements::LoadListener* listener) override;
  void Show(const std::string& placementId, Advertisements::ShowListener* listener) override;
  bool IsLoaded(const std::string& placementId) const { return loaded_.count(placementId) > 0; }

  AdConfig config;
  // Test seam: the next loads or showings fail with this error.
  std::optional<Advertisements::LoadError> failLoad;
  std::optional<Advertisements::ShowError> failShow;

 private:
  bool starting_ = false;
  double readyAt_ = 0;
  std::set<std::string> loaded_;
};
