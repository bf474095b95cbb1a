/*
 * Imitates an advertising service with timed answers. Initialize, Load and the refusals of Show
 * reply through ADS_Timer, while an accepted Show hands its listener to the overlay, which reports
 * the rest. The calls must come in the order Initialize, Load, Show, since each later step checks
 * the one before it; loaded_ carries the result of Load over to Show.
 */
#include "Script/ADS/ADS_TestService.h"

#include "Engine/Core/Time.h"
#include "Script/ADS/ADS_TestOverlay.h"
#include "Script/ADS/ADS_Timer.h"
#include "Script/ADS/AD_Manager.h"

using namespace Advertisements;

ADS_TestService::ADS_TestService(AdConfig c) : config(std::move(c)) {}

void ADS_TestService::Initialize(const std::string& gameId, bool testMode, InitializationListener* listener) {
  if (!testMode) {
    ADS_Timer::After(0, [listener] {
      if (listener) listener->OnInitializationFailed(InitializationError::INVALID_ARGUMENT, "this build shows test advertisements only");
    });
    return;
  }
  if (gameId.empty()) {
    ADS_Timer::After(0, [listener] {
      if (listener) listener->OnInitializationFailed(InitializationError::INVALID_ARGUMENT, "no game id");
    });
    return;
  }
  // Only the first accepted call sets the ready time; later ones wait for what is left of it. With
  // an initDelay of 2, a second call 0.5 seconds later is answered after 1.5, and one past the
  // ready time gets a wait of 0.
  if (!starting_) {
    starting_ = true;
    readyAt_ = Time::time() + config.initDelay;
  }
  const float wait = std::max(0.0f, static_cast<float>(readyAt_ - Time::time()));
  ADS_Timer::After(wait, [listener] {
    if (listener) listener->OnInitializationComplete();
  });
}

// starting_ is needed because readyAt_ begins at 0, which the clock would already satisfy before
// Initialize.
bool ADS_TestService::IsInitialized() const { return starting_ && Time::time() >= readyAt_; }

void ADS_TestService::Load(const std::string& placementId, LoadListener* listener) {
  if (!listener) return;
  if (!IsInitialized()) {
    ADS_Timer::After(0, [listener, placementId] {
      listener->OnAdFailedToLoad(placementId, LoadError::INITIALIZE_FAILED, "the service has not finished initialising");
    });
    return;
  }
  if (placementId != AD_Manager::AndroidAdUnitId && placementId != AD_Manager::IOsAdUnitId) {
    ADS_Timer::After(0, [listener, placementId] {
      listener->OnAdFailedToLoad(placementId, LoadError::INVALID_ARGUMENT, "no such placement");
    });
    return;
  }
  if (failLoad) {
    // Copied now, so changing failLoad during the delay does not alter this answer.
    LoadError e = *failLoad;
    ADS_Timer::After(config.loadDelay, [listener, placementId, e] {
      listener->OnAdFailedToLoad(placementId, e, "test mode was asked to fail");
    });
    return;
  }
  ADS_Timer::After(config.loadDelay, [this, listener, placementId] {
    // Recorded before the listener is told, so it can call Show from inside OnAdLoaded.
    loaded_.insert(placementId);
    listener->OnAdLoaded(placementId);
  });
}

void ADS_TestService::Show(const std::string& placementId, ShowListener* listener) {
  if (!listener) return;
  // The message is held as a bare pointer until the timer fires, so pass string literals.
  auto fail = [listener, placementId](ShowError e, const char* message) {
    ADS_Timer::After(0, [listener, placementId, e, message] { listener->OnShowFailure(placementId, e, message); });
  };
  if (!IsInitialized()) return fail(ShowError::NOT_INITIALIZED, "the service has not finished initialising");
  if (failShow) return fail(*failShow, "test mode was asked to fail");
  if (!IsLoaded(placementId)) return fail(ShowError::NOT_READY, "the placement has not loaded");
  ADS_TestOverlay* overlay = ADS_TestOverlay::Open();
  if (!overlay) return fail(ShowError::INTERNAL_ERROR, "no screen to show on");
  if (overlay->Showing()) return fail(ShowError::ALREADY_SHOWING, "an advertisement is showing");
  // Erased only after every check has passed, so a refused Show keeps its load.
  loaded_.erase(placementId);  // each load pays for one showing
  overlay->Begin(placementId, config.adLength, listener);
}
