// The game in a web page. The page (web/js/main.js) mounts the data folder,
// fetches the content, then calls main with the options it read from its URL;
// from then on the browser's animation frame drives the loop. The page also
// reaches the game through the functions below: the script driver
// (pimo.command in JavaScript), and being hidden or shown.
#include <emscripten.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "App/Application.h"
#include "App/ScriptDriver.h"
#include "Engine/Device/Device.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Res/Resources.h"
#include "Engine/Scene/Input.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Widget.h"
#include "Engine/Store/DataFolder.h"

namespace {

Application* g_app = nullptr;
ScriptDriver* g_driver = nullptr;
// How long each of the last frames took us, in ms (the benchmarks read them).
std::vector<double> g_frameTimes;

// Whether the page has copied every write of the data folder to IndexedDB.
EM_JS(int, StoreSettled, (), {
  return !Module["pimoStoreSettled"] || Module["pimoStoreSettled"]() ? 1 : 0;
});

// The page copies the data folder to IndexedDB after the frame it hears of a
// change in, and offers a file made for the player as a download.
EM_JS(void, TellFolderChanged, (), {
  if (Module["pimoFolderChanged"]) Module["pimoFolderChanged"]();
});
EM_JS(void, TellMadeForPlayer, (const char* path), {
  if (Module["pimoMadeForPlayer"]) Module["pimoMadeForPlayer"](UTF8ToString(path));
});

// A page does not quit: where the game would close (the back key on the
// title), it saves and the page goes back to where the player came from. If
// there is nowhere to go back to (a home-screen app), it plays on.
EM_JS(void, LeavePage, (), {
  if (Module["pimoLeave"]) Module["pimoLeave"]();
});

void Frame() {
  if (Device::QuitRequested()) {
    Device::ResetQuit();
    g_app->SaveAll();
    LeavePage();
  }
  double rest = 0;
  const double t0 = emscripten_get_now();
  const bool on = g_app->WindowFrame(rest);
  if (g_frameTimes.size() < 20000) g_frameTimes.push_back(emscripten_get_now() - t0);
  if (!on) {
    g_app->SaveAll();
    emscripten_cancel_main_loop();
  }
}

}  // namespace

extern "C" {

void pimo_web_keep();  // web/library.js: brings in what SDL calls from JavaScript

// One script-driver command; the answer is the same JSON line the desktop
// driver prints. Input waiting in the queue (a touch the page just sent) is
// handled first, so a command always sees it.
EMSCRIPTEN_KEEPALIVE const char* pimo_command(const char* line) {
  static std::string answer;
  if (!g_app || !g_driver) return "{\"error\":\"the game has not started\"}";
  g_app->PumpEvents();
  bool quit = false;
  answer = g_driver->Execute(line ? line : "", quit).dump();
  if (quit) {
    g_app->SaveAll();
    emscripten_cancel_main_loop();
  }
  return answer.c_str();
}

// The page is hidden (home button, another app, tab switched): save now, while
// the page still runs; the browser stops its animation frames until it is back.
EMSCRIPTEN_KEEPALIVE void pimo_page_hidden() {
  if (g_app) g_app->SaveAll();
}

// The page's turn prompt is up (a phone held upright) or down again: a round
// in its question pauses as its pause button does, and nothing moves on
// under the prompt, so the round's timer goes on from exactly where it was.
EMSCRIPTEN_KEEPALIVE void pimo_hold(int on) {
  if (!g_app) return;
  if (on) {
    Scene* scene = SceneManager::Get().Current();
    Widget* pause = scene ? scene->Find("PauseBtn") : nullptr;
    if (pause && pause->ActiveInHierarchy()) Input::Tap(scene, pause->WorldCentre());
    g_app->SaveAll();
  }
  g_app->SetHeld(on != 0);
}

// Text typed on the device's own keyboard (the page's hidden input while the
// profile editor's name is being typed), with '\b' for each erased letter.
EMSCRIPTEN_KEEPALIVE void pimo_type(const char* text) {
  if (g_app && text) Input::TypeText(text);
}

// A phone or tablet types on its screen (hints about typing say so).
EMSCRIPTEN_KEEPALIVE void pimo_types_on_screen(int on) { Device::SetTypesOnScreen(on != 0); }

EMSCRIPTEN_KEEPALIVE void pimo_page_shown() {
  if (g_app) g_app->GetRenderer().ForceRedraw();
}

// Whether a touch at (x, y), fractions of the window from its top left, would
// land on the widget called `name` (the page opens its file chooser for the
// settings panel's import in its place).
EMSCRIPTEN_KEEPALIVE int pimo_touch_hits(const char* name, double x, double y) {
  if (!g_app || !name) return 0;
  Scene* scene = SceneManager::Get().Current();
  if (!scene) return 0;
  const Vec2 canvas = g_app->GetRenderer().Canvas();
  const Vec2 p(static_cast<float>(x * canvas.x - canvas.x * 0.5), static_cast<float>(canvas.y * 0.5 - y * canvas.y));
  const Widget* hit = Input::HitTest(scene, p);
  return hit && hit->name == name ? 1 : 0;
}

// Where the progress files of the chosen profile live.
EMSCRIPTEN_KEEPALIVE const char* pimo_data_home() { return DataFolder::Home().c_str(); }

// Every resource the game has asked for, as [[PATH, FILE or ""], ...]: what
// the title asks for before the streamed content is in must all be in the
// first package (the web tests check it).
EMSCRIPTEN_KEEPALIVE const char* pimo_resource_requests() {
  static std::string answer;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& r : Resources::Requests()) list.push_back({r.path, r.file});
  answer = list.dump();
  return answer.c_str();
}

// The time of every frame since the last call, in ms, as a JSON array: the
// game's own part of each (events, step, drawing calls, queued work), without
// what the browser does after it.
EMSCRIPTEN_KEEPALIVE const char* pimo_frame_times() {
  static std::string answer;
  answer = nlohmann::json(g_frameTimes).dump();
  g_frameTimes.clear();
  return answer.c_str();
}

// The screen's safe area (the page's env(safe-area-inset-*)), in canvas
// units: controls and text anchored to an edge keep clear of a notch and a
// home bar, while the art runs under them.
EMSCRIPTEN_KEEPALIVE void pimo_set_insets(double left, double top, double right, double bottom) {
  if (!g_app) return;
  auto unit = [](double v) { return v > 0 && v < 720 ? static_cast<float>(v) : 0.0f; };
  SceneManager::Get().SetInsets({unit(left), unit(top), unit(right), unit(bottom)});
}

// The browser's back gesture or button: the game's back key.
EMSCRIPTEN_KEEPALIVE void pimo_back() {
  if (g_app) Input::PressBack();
}

}  // extern "C"

int main(int argc, char** argv) {
  // --web-driver: the script driver's stepped time; the page steps the game.
  std::vector<char*> args;
  bool stepped = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--web-driver") == 0) stepped = true;
    else args.push_back(argv[i]);
  }
  Options o = ParseOptions(static_cast<int>(args.size()), args.data());
  if (!o.error.empty()) {
    std::fprintf(stderr, "pimo: %s\n", o.error.c_str());
    return 2;
  }
  o.headless = false;
  o.stepped = stepped;
  pimo_web_keep();
  DataFolder::SetSettledCheck([] { return StoreSettled() != 0; });
  DataFolder::SetWatcher(
      {[] { TellFolderChanged(); }, [](const std::string& path) { TellMadeForPlayer(path.c_str()); }});
  g_app = new Application(o);  // lives as long as the page
  Resources::RecordRequests(true);
  if (!g_app->Init()) return 1;
  g_driver = new ScriptDriver(*g_app);
  if (!g_app->BeginWindowLoop()) return 1;
  // Every animation frame; main returns to the browser here and never comes back.
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
