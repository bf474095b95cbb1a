#include "App/Application.h"
#include "Engine/Core/Jobs.h"
#include "Engine/Core/StartTrace.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "App/GameBridge.h"
#include "App/ScriptDriver.h"
#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Device/Device.h"
#include "Engine/Render/TextRenderer.h"
#include "Engine/Res/ImageCodec.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Store/DataFolder.h"

namespace fs = std::filesystem;

namespace {
std::string FindResources(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("PIMO_RESOURCES"); env && *env) return env;
  if (char* base = SDL_GetBasePath()) {
    std::string b = base;
    SDL_free(base);
    for (const char* rel : {"Resources", "../share/pimo-words/Resources"}) {
      fs::path p = fs::path(b) / rel;
      std::error_code ec;
      if (fs::is_directory(p / "Scenes", ec)) return p.lexically_normal().string();
    }
  }
  return PIMO_RESOURCES_DIR;
}

std::string FindDataDir(const std::string& given) {
  if (!given.empty()) return given;
  if (char* pref = SDL_GetPrefPath("Pimo", "PimoWords")) {
    std::string p = pref;
    SDL_free(pref);
    return p;
  }
  return "./pimo-data";
}

std::string LocaleOf(const std::string& lang) {
  if (lang == "tw") return "zh_TW";
  if (lang == "cn") return "zh_CN";
  if (lang == "jp") return "ja_JP";
  return lang;
}
}  // namespace

Application::Application(Options o) : opts_(std::move(o)) {}

Application::~Application() = default;

Application::SdlLibrary::~SdlLibrary() {
  if (up) SDL_Quit();
}

Application::Window::~Window() {
  if (window) SDL_DestroyWindow(window);
}

std::string Application::DefaultStartScene() { return GameBridge::FirstScene(); }

bool Application::Init() {
  if (opts_.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  // Headless runs only record which sounds play, unless asked for a device
  // (the benchmarks compare the desktop's work with the page's, sound and all).
  sound_ = !opts_.headless || std::getenv("PIMO_HEADLESS_SOUND");
  Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (opts_.headless ? 0 : SDL_INIT_VIDEO) | (sound_ ? SDL_INIT_AUDIO : 0);
  if (SDL_Init(flags) != 0) {
    std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
    return false;
  }
  sdl_.up = true;
  StartTrace("SDL_Init");
  if (opts_.seed) Random::Seed(*opts_.seed);
  Resources::SetRoot(FindResources(opts_.resourcesDir));
  DataFolder::SetRoot(FindDataDir(opts_.dataDir));
  GameBridge::AllowTestTools(opts_.testTools);
  SceneManager::Get().screenClasses = GameBridge::ScreenClasses();
  Device::SetHeadless(opts_.headless);
  if (!opts_.lang.empty()) Device::SetLanguage(LocaleOf(opts_.lang));
  // One game per data folder: two would each save their own copy of the
  // progress over the other's.
  if (const auto lock = lock_.Acquire(DataFolder::Home()); lock != FolderLock::Result::Locked) {
    // A folder that cannot be locked may have a game on it all the same:
    // starting anyway could save over the other's progress.
    alreadyRunning_ = true;
    const std::string message = lock == FolderLock::Result::Busy
                                    ? GameBridge::AlreadyRunningMessage(Device::IsSimplifiedChinese())
                                    : GameBridge::CannotLockMessage(DataFolder::Home(), Device::IsSimplifiedChinese());
    std::fprintf(stderr, "%s\n", message.c_str());
    if (lock == FolderLock::Result::Busy) FolderLock::AskToWake(DataFolder::Home());
    if (!opts_.headless && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Pimo Words", message.c_str(), nullptr);
    return false;
  }
  GameBridge::OpenStores(store_);
  if (!opts_.platform.empty()) Device::SetPlatform(opts_.platform);
  Device::SetPixelRatio(opts_.pixelRatio);
  Device::SetTouchScreen(opts_.touch);
  StartTrace("stores");
  Audio::Init(!sound_);
  StartTrace("Audio::Init");
  Time::Reset();
  realStart_ = SDL_GetTicks64() / 1000.0;

  if (opts_.headless) {
    if (!renderer_.InitHeadless(opts_.width, opts_.height)) return false;
  } else {
    Uint32 wflags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (opts_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_.window = SDL_CreateWindow("Pimo Words", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts_.width, opts_.height, wflags);
    if (!window_.window) {
      std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(window_.window, 480, 360);
    StartTrace("window");
    if (!renderer_.InitWindow(window_.window, true)) return false;
    StartTrace("renderer");
  }
  SetFrameSize(renderer_.Width(), renderer_.Height());
  SceneManager::Get().SetInsets({opts_.insets[0], opts_.insets[1], opts_.insets[2], opts_.insets[3]});
  SceneManager::Get().onSceneLoaded = [this](const std::string&) {
    Input::SceneChanged();
    TextRenderer::ClearCache();  // a new screen has labels of its own
    renderer_.SceneChanged();
  };
  return true;
}

void Application::SetFrameSize(int w, int h) {
  if (opts_.headless) renderer_.Resize(w, h);
  else renderer_.Resize(0, 0);
  const bool changed = Device::ScreenWidth() != renderer_.Width() || Device::ScreenHeight() != renderer_.Height();
  Device::SetScreenSize(renderer_.Width(), renderer_.Height());
  if (changed) GameBridge::ScreenChanged();
  SceneManager::Get().SetCanvas(renderer_.Canvas());
}

bool Application::StartScene(const std::string& name) {
  return SceneManager::Get().LoadSceneNow(name.empty() ? DefaultStartScene() : name);
}

void Application::SetHeld(bool held) {
  if (held_ && !held) last_ = SDL_GetPerformanceCounter();
  held_ = held;
}

void Application::Step(float dt) {
  // The clock is asked only when it is used: in the browser that is a call out to JavaScript.
  const bool stepped = opts_.headless || opts_.stepped;
  // A headless run draws only its screenshots; one that notes what is shown
  // draws every frame (the one before this step, as a window would show it).
  if (opts_.headless && Resources::TracingShown()) renderer_.BuildDrawList(SceneManager::Get().Current());
  Time::Advance(dt, stepped ? Time::realtime() + dt : SDL_GetTicks64() / 1000.0 - realStart_);
  Input::EndFrame();
  TextRenderer::SetSimplified(GameBridge::UsesSimplified());
  SceneManager::Get().Frame();
  GameBridge::AfterFrame(SceneManager::Get().Current(), Time::realtime());
}

void Application::DrawFirstFrame() {
  // The scene as it was loaded, before its first update: most screens start
  // under an opaque fade, so this frame is quick and the window shows at once.
  renderer_.Draw(SceneManager::Get().Current());
  StartTrace("first frame");
}

void Application::SaveAll() {
  if (alreadyRunning_) return;  // the other game owns the folder
  GameBridge::SaveOnExit(store_);
}

int Application::Run() {
  if (opts_.headless) {
    ScriptDriver driver(*this);
    if (opts_.script.empty()) {
      // Without a script, run the first scene for a moment and draw its last
      // frame (a smoke test, and what the start-up benchmark measures).
      if (!StartScene(opts_.startScene)) return 1;
      StartTrace("scene loaded");
      DrawFirstFrame();
      if (opts_.frames > 0) {
        for (int i = 0; i < opts_.frames; ++i) Step(1.0f / 60);
        StartTrace("stepped");
        renderer_.Draw(SceneManager::Get().Current());
        StartTrace("last frame");
      }
      SaveAll();
      return 0;
    }
    return driver.Run(opts_.script);
  }
  return RunWindow();
}

void Application::PumpEvents() {
  if (!window_.window) return;
  HandleEvents(running_);
}

void Application::HandleEvents(bool& running) {
  SDL_Event e;
  Scene* scene = SceneManager::Get().Current();
  auto toCanvas = [&](int px, int py) {
    // Window coordinates to canvas units (the renderer may have more pixels than the window on high-DPI screens).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_.window, &ww, &wh);
    Vec2 c = renderer_.Canvas();
    return Vec2(px * c.x / ww - c.x * 0.5f, c.y * 0.5f - py * c.y / wh);
  };
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
        e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT ||
        e.type == SDL_WINDOWEVENT)
      lastInput_ = SDL_GetPerformanceCounter();
    switch (e.type) {
      case SDL_QUIT: running = false; break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_TERMINATING: SaveAll(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetFrameSize(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED) renderer_.ForceRedraw();
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SaveAll();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::PointerDown(scene, toCanvas(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          Input::PointerUp(scene, toCanvas(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP: {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_.window, &ww, &wh);
        Vec2 p = toCanvas(static_cast<int>(e.tfinger.x * ww), static_cast<int>(e.tfinger.y * wh));
        if (e.type == SDL_FINGERDOWN) Input::PointerDown(scene, p);
        else Input::PointerUp(scene, p);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::PressBack();
        else if (e.key.keysym.sym == SDLK_F11) {
          bool fs = SDL_GetWindowFlags(window_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_.window, fs ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (e.key.keysym.sym == SDLK_BACKSPACE) Input::TypeText("\b");
        else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Input::TypeText("\n");
        break;
      case SDL_TEXTINPUT: Input::TypeText(e.text.text); break;
      default: break;
    }
  }
}

int Application::RunWindow() {
  if (!BeginWindowLoop()) return 1;
  double rest = 0;
  while (WindowFrame(rest))
    if (rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000));
  SaveAll();
  return 0;
}

bool Application::BeginWindowLoop() {
  if (!StartScene(opts_.startScene)) {
    std::fprintf(stderr, "Could not start the first scene\n");
    return false;
  }
  StartTrace("scene loaded");
  DrawFirstFrame();
#ifndef __EMSCRIPTEN__  // a page's icons are its manifest's
  // The icon after the first frame: decoding it is not worth a later window.
  if (auto icon = Resources::Find("UI/Icon"); !icon.empty())
    if (SDL_Surface* s = ImageCodec::DecodeFile(icon)) {
      SDL_SetWindowIcon(window_.window, s);
      SDL_FreeSurface(s);
    }
#endif
  SDL_StartTextInput();
  running_ = !opts_.framesGiven || opts_.frames > 0;
  framesLeft_ = opts_.framesGiven ? opts_.frames : -1;
  last_ = SDL_GetPerformanceCounter();
  lastInput_ = quietSince_ = wakeCheck_ = last_;
  return true;
}

bool Application::WindowFrame(double& rest) {
  rest = 0;
  if (!running_ || Device::QuitRequested()) return false;
  HandleEvents(running_);
  // Without a window manager a size change can come without its event
  // (full screen off again): the drawable's size is what counts.
  if (SDL_Renderer* r = SDL_GetRenderer(window_.window)) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) == 0 && (w != renderer_.Width() || h != renderer_.Height()) && w > 0 && h > 0)
      SetFrameSize(w, h);
  }
  Uint64 freq = SDL_GetPerformanceFrequency();
  // A second start asked us to show ourselves (once a second is plenty).
  if (SDL_GetPerformanceCounter() - wakeCheck_ > freq) {
    wakeCheck_ = SDL_GetPerformanceCounter();
    if (lock_.WakeAsked()) {
      SDL_RestoreWindow(window_.window);
      SDL_RaiseWindow(window_.window);
    }
  }
  Uint64 now = SDL_GetPerformanceCounter();
  float dt = static_cast<float>(now - last_) / freq;
  last_ = now;
  // Under the script driver's stepped time (the web page's driver mode) only
  // the driver moves the game on; the loop just shows it.
  // A new screen's time starts once what it shows is ready, and one that
  // does not open under a fade is not drawn before: the last frame stays
  // (see Renderer::Preparing).
  if (!opts_.stepped && !held_ && !renderer_.Preparing(SceneManager::Get().Current())) Step(dt);
  const bool unready = !opts_.stepped && renderer_.Unready(SceneManager::Get().Current());
  if (!unready) renderer_.BuildDrawList(SceneManager::Get().Current());
  bool big = false;
  if (!unready && renderer_.FrameChanged()) {
    renderer_.Submit();
    long area = 0;
    for (const auto& r : renderer_.LastDirty()) area += static_cast<long>(r.w) * r.h;
    big = area * 20 > static_cast<long>(renderer_.Width()) * renderer_.Height();
  }
  if (framesLeft_ > 0 && --framesLeft_ == 0) running_ = false;
  // vsync paces us on most drivers; the limiter keeps an idle screen from
  // spinning a core where it does not. A screen nobody has touched for a
  // while whose only motion is small (a sleeping cat, a bobbing marker)
  // goes at half rate: it looks the same and spares the battery.
  const double idle = static_cast<double>(now - lastInput_) / freq;
  if (big) quietSince_ = now;
  const bool calm = idle > kCalmAfter && static_cast<double>(now - quietSince_) / freq > 0.5;
  int fps = std::max(10, Device::TargetFrameRate());
  if (calm) fps = std::min(fps, 30);
  double frame = 1.0 / fps;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
  // Without threads, queued decodes use what is left of the frame.
  if (spent < frame) Jobs::RunQueued(frame - spent - 0.002);
  spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
  if (spent < frame) rest = frame - spent;
  return true;
}
