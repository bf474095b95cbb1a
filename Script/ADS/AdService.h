// The advertising service the rewarded offers talk to: initialise once,
// load a placement, show it, each answered through a listener. A real
// advertising SDK can stand behind this interface; this build ships the
// test-mode service (ADS_TestService) and, with test mode off, a service that
// reports that no advertising is available.
//
// Answers always arrive later, on the game's main loop, from the scene that
// was running when the call was made; a scene change drops answers still
// pending, so a listener never hears from a call of an earlier screen.
#pragma once
#include <memory>
#include <string>

namespace Advertisements {

enum class InitializationError { UNKNOWN, INTERNAL_ERROR, INVALID_ARGUMENT, AD_BLOCKER_DETECTED };
enum class LoadError { UNKNOWN, INITIALIZE_FAILED, INTERNAL_ERROR, INVALID_ARGUMENT, NO_FILL, TIMEOUT };
enum class ShowError {
  UNKNOWN,
  NOT_INITIALIZED,
  NOT_READY,
  VIDEO_PLAYER_ERROR,
  INVALID_ARGUMENT,
  NO_CONNECTION,
  ALREADY_SHOWING,
  INTERNAL_ERROR
};
// COMPLETED only when the viewer watched to the end.
enum class ShowCompletionState { COMPLETED, SKIPPED, UNKNOWN };

const char* Name(InitializationError e);
const char* Name(LoadError e);
const char* Name(ShowError e);
const char* Name(ShowCompletionState s);

class InitializationListener {
 public:
  virtual ~InitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
 public:
  virtual ~LoadListener() = default;
  virtual void OnAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class ShowListener {
 public:
  virtual ~ShowListener() = default;
  virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string& placementId) = 0;
  virtual void OnShowClick(const std::string& placementId) = 0;
  virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

}  // namespace Advertisements

// Settings of the service, from Resources/Config/ads.json.
struct AdConfig {
  std::string _androidGameId;
  std::string _iOsGameId;
  bool _testMode = true;
  float initDelay = 0.5f;  // test mode: seconds until initialisation completes
  float loadDelay = 1.0f;  // test mode: seconds until a placement has loaded
  float adLength = 5.0f;   // test mode: seconds the stand-in advertisement runs
  static AdConfig Load();  // defaults (and one log line) when the file is missing or bad
};

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void Initialize(const std::string& gameId, bool testMode,
                          Advertisements::InitializationListener* listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Load(const std::string& placementId, Advertisements::LoadListener* listener) = 0;
  virtual void Show(const std::string& placementId, Advertisements::ShowListener* listener) = 0;

  // The running game's service; the first use builds the one that fits the
  // configuration.
  static AdService& Get();
  // Test seam: a test's own service in place for the running game (nullptr:
  // back to the built-in).
  static void Use(AdService* service);
};
