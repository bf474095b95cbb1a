// The application shell: platform start-up, the main loop (window or
// headless), and shutdown with a final save.
#pragma once
#include <memory>
#include <string>

#include "App/Options.h"
#include "Engine/Core/Services.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Store/DataFolder.h"
#include "Engine/Store/SettingsStore.h"

struct SDL_Window;

class Application {
 public:
  explicit Application(Options o);
  ~Application();
  bool Init();
  int Run();  // window loop, or the script driver when headless
  // The window loop in pieces, for a platform whose frames are driven from
  // outside (the browser's animation frame): BeginWindowLoop shows the first
  // scene; WindowFrame runs one turn (events, a step, drawing), sets how long
  // the loop may rest before the next, and is false once the game should end.
  bool BeginWindowLoop();
  bool WindowFrame(double& rest);
  void PumpEvents();  // input waiting in the queue, handled now (the web driver, before a command)

  // One frame of game logic at dt seconds (the driver steps 1/60 s).
  void Step(float dt);
  Renderer& GetRenderer() { return renderer_; }
  Services& GetServices() { return services_; }
  SettingsStore& Store() { return store_; }
  const Options& Opts() const { return opts_; }
  bool StartScene(const std::string& name);  // "" = the default first scene
  void SetFrameSize(int w, int h);
  void SaveAll();
  // A held game is drawn but does not move on (the web page's turn prompt is
  // over it); let go, it goes on from the same moment.
  void SetHeld(bool held);
  bool Held() const { return held_; }  // store (and anything else the game keeps) on quit / background

  static std::string DefaultStartScene();
  // Init found another game running on the same data folder: it told the
  // player so and nothing was opened or saved.
  bool AlreadyRunning() const { return alreadyRunning_; }

 private:
  bool held_ = false;
  int RunWindow();
  void DrawFirstFrame();
  void HandleEvents(bool& running);
  // SDL itself: up from Init, down after everything below it is gone.
  struct SdlLibrary {
    bool up = false;
    ~SdlLibrary();
  };
  struct Window {
    SDL_Window* window = nullptr;
    ~Window();
  };

  // Torn down from the last member to the first: the services (the job pool
  // first, then the scene, the renderer, input, audio, text, resources...)
  // before the store they save to, the data folder's lock, the window and SDL.
  Options opts_;
  SdlLibrary sdl_;
  Window window_;
  FolderLock lock_;  // before the store: released after the last save
  bool alreadyRunning_ = false;
  SettingsStore store_;
  Services services_;
  Renderer& renderer_ = *services_.renderer;
  double realStart_ = 0;
  bool sound_ = true;  // a sound device, not only the recorder
  // The frame limiter's view of the player: when they last did something,
  // and since when the screen has only changed in small patches.
  static constexpr double kCalmAfter = 3.0;  // seconds
  Uint64 lastInput_ = 0;
  Uint64 quietSince_ = 0;
  bool running_ = false;
  int framesLeft_ = -1;
  Uint64 last_ = 0;
  Uint64 wakeCheck_ = 0;
};
