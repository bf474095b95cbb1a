// The full-screen stand-in advertisement of test mode: clearly marked as a
// test, with a countdown and a skip control. Watched to the end it reports
// COMPLETED, skipped it reports SKIPPED.
#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Script/ADS/AdService.h"

class ADS_TestOverlay : public Behaviour {
 public:
  BEHAVIOUR_CLASS;
  ADS_TestOverlay();
  void Update() override;

  // The overlay of the running scene, built from its prefab on first use.
  static ADS_TestOverlay* Open();
  void Begin(const std::string& placementId, float seconds, Advertisements::ShowListener* listener);
  bool Showing() const { return listener_ != nullptr; }
  float Remaining() const { return remaining_; }

  void SkipAdvert();
  void TapAdvert();

  Ref<> Countdown{this, PanelPart("Countdown")};

 private:
  void Finish(Advertisements::ShowCompletionState state);
  void ShowCount();
  std::string placement_;
  float remaining_ = 0;
  Advertisements::ShowListener* listener_ = nullptr;
};
