/*
 * Turns the advertising enums into log names, reads the service's settings and hands out the
 * service in use. AdService::Get prefers an override set through Use; otherwise it builds the test
 * service from AdConfig::Load on first need and keeps it. Both pointers live in the current
 * session's AdServices part, so all callers in that session reach the same service.
 */
#include "Script/ADS/AdService.h"

#include <nlohmann/json.hpp>

#include "Engine/Core/Log.h"
#include "Engine/Res/Resources.h"
#include "Script/ADS/ADS_TestService.h"
#include "Script/Data/Session.h"

namespace Advertisements {

// The default branch covers UNKNOWN and values outside the enum. The result is a string literal,
// so callers must not free it.
const char* Name(InitializationError e) {
  switch (e) {
    case InitializationError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    case InitializationError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case InitializationError::AD_BLOCKER_DETECTED:
      return "AD_BLOCKER_DETECTED";
    default:
      return "UNKNOWN";
  }
}

const char* Name(LoadError e) {
  switch (e) {
    case LoadError::INITIALIZE_FAILED:
      return "INITIALIZE_FAILED";
    case LoadError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    case LoadError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case LoadError::NO_FILL:
      return "NO_FILL";
    case LoadError::TIMEOUT:
      return "TIMEOUT";
    default:
      return "UNKNOWN";
  }
}

const char* Name(ShowError e) {
  switch (e) {
    case ShowError::NOT_INITIALIZED:
      return "NOT_INITIALIZED";
    case ShowError::NOT_READY:
      return "NOT_READY";
    case ShowError::VIDEO_PLAYER_ERROR:
      return "VIDEO_PLAYER_ERROR";
    case ShowError::INVALID_ARGUMENT:
      return "INVALID_ARGUMENT";
    case ShowError::NO_CONNECTION:
      return "NO_CONNECTION";
    case ShowError::ALREADY_SHOWING:
      return "ALREADY_SHOWING";
    case ShowError::INTERNAL_ERROR:
      return "INTERNAL_ERROR";
    default:
      return "UNKNOWN";
  }
}

const char* Name(ShowCompletionState s) {
  switch (s) {
    case ShowCompletionState::COMPLETED:
      return "COMPLETED";
    case ShowCompletionState::SKIPPED:
      return "SKIPPED";
    default:
      return "UNKNOWN";
  }
}

}  // namespace Advertisements

AdConfig AdConfig::Load() {
  AdConfig c;
  auto text = Resources::Text("Config/ads");
  if (!text) {
    Log::Write("ads: no Config/ads, test mode");
    return c;
  }
  // The arguments turn exceptions off and allow comments in the file. Broken JSON then gives a
  // discarded value, which fails the object test below.
  auto j = nlohmann::json::parse(*text, nullptr, false, true);
  if (!j.is_object()) {
    Log::Write("ads: Config/ads is not a JSON object, test mode");
    return c;
  }
  // A missing key or a value of another type leaves the default in place, so one bad entry doesn't
  // spoil the others.
  auto str = [&](const char* k, std::string& out) {
    if (j.contains(k) && j[k].is_string()) out = j[k].get<std::string>();
  };
  auto num = [&](const char* k, float& out) {
    // Zero is accepted and means no delay; a negative such as -1 keeps the default.
    if (j.contains(k) && j[k].is_number() && j[k].get<float>() >= 0) out = j[k].get<float>();
  };
  str("_androidGameId", c._androidGameId);
  str("_iOsGameId", c._iOsGameId);
  if (j.contains("_testMode") && j["_testMode"].is_boolean()) c._testMode = j["_testMode"].get<bool>();
  num("initDelay", c.initDelay);
  num("loadDelay", c.loadDelay);
  num("adLength", c.adLength);
  return c;
}

namespace {
// Without an advertising SDK in this build the test-mode service stands
// in; it refuses to initialise unless the configuration asks for test mode.
struct AdServices {
  AdService* override = nullptr;  // a test's own service
  std::unique_ptr<ADS_TestService> builtIn;
};
}  // namespace

AdService& AdService::Get() {
  AdServices& s = Session::Current().Part<AdServices>();
  if (s.override) return *s.override;
  // The configuration is read only here, so later changes to it don't reach a service already
  // built.
  if (!s.builtIn) s.builtIn = std::make_unique<ADS_TestService>(AdConfig::Load());
  return *s.builtIn;
}

// The pointer is kept without ownership: the caller must keep the service alive until it is
// replaced or cleared. A built-in service already made stays and is used again after nullptr.
void AdService::Use(AdService* service) { Session::Current().Part<AdServices>().override = service; }
