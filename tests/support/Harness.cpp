/*
 * Runs a whole headless game inside the test process and gives tests a handle to drive and inspect
 * it. The constructor settles the data folder and the resources, then creates the Application and,
 * on top of it, the ScriptDriver. Commands and taps go through the driver, while Wait and Frames
 * step the application directly at 60 frames a second. Scene and widget lookups go through
 * SceneManager::Get(), and log entries and sounds are drained from process-wide queues, so reading
 * them also clears them.
 */
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engine/Audio/Audio.h"
#include "Engine/Core/Log.h"
#include "Script/Data/GameData.h"
#include "Script/Tool/Tool_Voice.h"
#include "Script/UI/UI_ParentGate.h"

namespace fs = std::filesystem;

Harness::Harness() : Harness(Setup{}) {}

Harness::Setup Harness::Setup::WithLinks() {
  Setup s;
  s.links = R"({"FanPage": "https://links.test/fan", "Sticker": "https://links.test/stickers",
    "Comic": "https://links.test/comics", "OtherAppIPhone": "https://links.test/app/ios",
    "OtherAppAndroid": "https://links.test/app/android", "RateIPhone": "https://links.test/rate/ios",
    "RateAndroid": "https://links.test/rate/android"})";
  return s;
}

Harness::Harness(Setup s) {
  if (s.dataDir.empty()) {
    std::string tmpl = (fs::temp_directory_path() / "pimo-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    dataDir_ = made ? made : "/tmp/pimo-test";
    // Only a folder made here is deleted by the destructor. One passed in by the caller is left,
    // so a later Harness can open what this one saved.
    ownDir_ = true;
  } else {
    dataDir_ = s.dataDir;
  }
  Options o;
  o.headless = true;
  o.dataDir = dataDir_;
  o.resourcesDir = s.resourcesDir.empty() ? std::string(PIMO_SOURCE_DIR) + "/Resources" : s.resourcesDir;
  if (!s.links.empty()) {
    // Every folder but Config linked, Config's files linked but links.json, which is ours.
    std::string tmpl = (fs::temp_directory_path() / "pimo-links-XXXXXX").string();
    const char* made = mkdtemp(tmpl.data());
    EXPECT_NE(made, nullptr);
    if (made) {
      linkedResources_ = made;
      const fs::path from = o.resourcesDir, to = linkedResources_;
      for (auto& e : fs::directory_iterator(from))
        if (e.path().filename() != "Config") fs::create_directory_symlink(e.path(), to / e.path().filename());
      // Config has to be a real folder: through a linked one, writing links.json would land in the
      // source resources.
      fs::create_directory(to / "Config");
      for (auto& e : fs::directory_iterator(from / "Config"))
        if (e.path().filename() != "links.json") fs::create_symlink(e.path(), to / "Config" / e.path().filename());
      std::ofstream(to / "Config" / "links.json") << s.links;
      o.resourcesDir = linkedResources_;
    }
  }
  o.width = s.width;
  o.height = s.height;
  if (s.pixelRatio > 0) {
    // The setup's size is multiplied into frame pixels: a width of 375 at ratio 1.5 is 562.5,
    // which lround makes 563. With a ratio of 0 the size is used as given and touch is not
    // switched on.
    o.width = static_cast<int>(std::lround(s.width * s.pixelRatio));
    o.height = static_cast<int>(std::lround(s.height * s.pixelRatio));
    o.pixelRatio = s.pixelRatio;
    o.touch = true;
  }
  o.lang = s.lang;
  o.seed = s.seed;
  o.testTools = s.testTools;
  // The game's session is its services': every test's game starts fresh.
  app_ = std::make_unique<Application>(o);
  // Scene tests never depend on a speech synthesiser being installed.
  Tool_Voice::Engines()[0] = Tool_Voice::Engines()[1] = "no-synthesiser-in-tests";
  Log::SetEcho(false);  // the game's own log, from here on
  // EXPECT because gtest's ASSERT macros return from the function, which a constructor does not
  // allow.
  EXPECT_TRUE(app_->Init());
  driver_ = std::make_unique<ScriptDriver>(*app_);
  // Drops what starting up logged and played, so a test's first Log() or Sounds() shows only what
  // came afterwards.
  Log::Take();
  Audio::TakePlayed();
}

Harness::~Harness() {
  // The driver was built on *app_, so it goes first; the folders go last, once the game using them
  // is gone.
  driver_.reset();
  app_.reset();
  std::error_code ec;
  if (ownDir_) fs::remove_all(dataDir_, ec);
  // remove_all deletes symlinks without following them, so the real resources stay.
  if (!linkedResources_.empty()) fs::remove_all(linkedResources_, ec);
}

nlohmann::json Harness::Cmd(const std::string& line) {
  bool quit = false;
  return driver_->Execute(line, quit);
}

bool Harness::Start(const std::string& scene) { return app_->StartScene(scene); }

// 0.35 seconds become 21 frames. Rounding keeps a product slightly below a whole number from
// losing a frame.
void Harness::Wait(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) app_->Step(1.0f / 60.0f);
}

Scene* Harness::CurrentScene() { return SceneManager::Get().Current(); }

std::string Harness::SceneName() { return SceneManager::Get().CurrentName(); }

Widget* Harness::W(const std::string& name) {
  Scene* s = CurrentScene();
  return s ? s->Find(name) : nullptr;
}

// Returns the name of what was hit, or "" for no hit, so callers compare it with the name they
// asked for.
std::string Harness::Tap(const std::string& name) {
  auto j = Cmd("tap " + name);
  if (j.contains("hit") && j["hit"].is_string()) return j["hit"].get<std::string>();
  return "";
}

bool Harness::PassParentGate() {
  Widget* w = W("ParentGate");
  UI_ParentGate* gate = w ? w->Get<UI_ParentGate>() : nullptr;
  if (!gate || !gate->IsOpen()) return false;
  Wait(0.35);  // the box grows in
  // A copy, since the taps below act on the gate while the loop is still going through the
  // numbers.
  const auto asked = gate->asked;
  for (int n : asked)
    if (Tap("Gate.Num" + std::to_string(n)) != "Gate.Num" + std::to_string(n)) return false;
  return !gate->IsOpen();
}

// Having no scene also gives an empty list, and errors of a scene already left are not included.
std::vector<std::string> Harness::Errors() {
  Scene* s = CurrentScene();
  return s ? s->errors : std::vector<std::string>{};
}

// The leading :: is needed because inside the class Log means this method.
std::vector<std::string> Harness::Log() { return ::Log::Take(); }

std::vector<std::string> Harness::Sounds() {
  std::vector<std::string> out;
  for (auto& p : Audio::TakePlayed()) out.push_back(p.clip);
  return out;
}

void Harness::Resize(int w, int h) { app_->SetFrameSize(w, h); }

// Records changes and not distinct names: going from A to B and back gives A, B, A. It looks once
// per frame, so a scene entered and left within one step is missed.
std::vector<std::string> ScenesWithin(Harness& h, double seconds) {
  std::vector<std::string> seen{h.SceneName()};
  for (int i = 0; i < int(seconds * 60); ++i) {
    h.Frames(1);
    if (h.SceneName() != seen.back()) seen.push_back(h.SceneName());
  }
  return seen;
}
