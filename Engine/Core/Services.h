// The engine's services as one object: the clock, the generator, the log,
// the device, the data folder and settings store in use, resources, text,
// audio, input, the game's session, the renderer, the scene manager and the
// job pool. The application builds
// one and tears it down by member order (the job pool first, the log last);
// a test builds its own. The static entry points (Time::deltaTime(),
// Resources::Sprite, Input::Tap, ...) act on the current one.
//
// Each part's contents are private to its own file: this header only names
// them, so that adding a field to one service recompiles one file.
#pragma once
#include <memory>

struct LogState;
struct ClockState;
struct RandomState;
struct DeviceState;
struct DataFolderState;
struct PrefsState;
struct ResourcesState;
struct TextState;
struct AudioState;
struct InputState;
class Renderer;
class SceneManager;
class TweenRunner;
struct JobsState;

// Each part's file makes and frees its own.
LogState* NewPart(LogState*);
ClockState* NewPart(ClockState*);
RandomState* NewPart(RandomState*);
DeviceState* NewPart(DeviceState*);
DataFolderState* NewPart(DataFolderState*);
PrefsState* NewPart(PrefsState*);
ResourcesState* NewPart(ResourcesState*);
TextState* NewPart(TextState*);
AudioState* NewPart(AudioState*);
InputState* NewPart(InputState*);
Renderer* NewPart(Renderer*);
SceneManager* NewPart(SceneManager*);
TweenRunner* NewPart(TweenRunner*);
JobsState* NewPart(JobsState*);
void FreePart(LogState*);
void FreePart(ClockState*);
void FreePart(RandomState*);
void FreePart(DeviceState*);
void FreePart(DataFolderState*);
void FreePart(PrefsState*);
void FreePart(ResourcesState*);
void FreePart(TextState*);
void FreePart(AudioState*);
void FreePart(InputState*);
void FreePart(Renderer*);
void FreePart(SceneManager*);
void FreePart(TweenRunner*);
void FreePart(JobsState*);

// What the game keeps across its screens for as long as it runs (its
// session). The engine only holds it, so that it lives and dies with these
// services: two games in one process never share one.
struct GameSession {
  virtual ~GameSession() = default;
};

class Services {
 public:
  // The newest services alive are the current ones: a test's game runs in
  // its own on top of the test's. A replaced game may end after its
  // successor started; while it is torn down, its own parts are current.
  Services();
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  static Services& Current();
  static bool Any();

  template <class T>
  struct Free {
    void operator()(T* p) const { FreePart(p); }
  };
  template <class T>
  struct Part : std::unique_ptr<T, Free<T>> {
    Part() : std::unique_ptr<T, Free<T>>(NewPart(static_cast<T*>(nullptr))) {}
  };

  // Built in this order, torn down in the reverse one: whatever a part may
  // still use while it is torn down is declared above it.
 private:
  struct Install {
    explicit Install(Services* self);
    ~Install();
    Services* self;
    Services* below = nullptr;  // the services alive before these, newest first
    Services* above = nullptr;
  } install_{this};  // current before the parts are built, until they are gone

 public:
  Part<LogState> log;
  Part<ClockState> clock;
  Part<RandomState> random;
  Part<DeviceState> device;
  Part<DataFolderState> dataFolder;
  Part<PrefsState> prefs;
  Part<ResourcesState> resources;
  Part<TextState> text;
  Part<AudioState> audio;
  Part<InputState> input;
  // The game's, made by the game on first use; it outlives the scene and
  // the workers that may still use it.
  std::unique_ptr<GameSession> game;
  Part<Renderer> renderer;        // its textures go before the caches that made them
  Part<TweenRunner> looseTweens;  // of widgets outside any scene, and unowned values
  Part<SceneManager> scenes;      // the running scene ends before the renderer goes
  Part<JobsState> jobs;           // first to go: workers may still log or fill caches
};
