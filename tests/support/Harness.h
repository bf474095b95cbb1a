// A headless game for scene tests: the real application and script driver,
// with a temporary data folder that is removed afterwards.
#pragma once

// AddressSanitizer keeps freed memory in quarantine and adds its shadow:
// resident sizes say nothing about the game there, so memory bounds are
// checked only in normal builds.
#if defined(__SANITIZE_ADDRESS__)
#define PIMO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PIMO_SANITIZED 1
#endif
#endif
#ifndef PIMO_SANITIZED
#define PIMO_SANITIZED 0
#endif
constexpr bool kMemoryMeasurable = !PIMO_SANITIZED;

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App/Application.h"
#include "App/ScriptDriver.h"
#include "Engine/Scene/Scene.h"

class Harness {
 public:
  struct Setup {
    int width = 1280, height = 720;
    // A touch screen's page (--viewport): CSS pixels and the pixel ratio;
    // the frame is then width x height times the ratio.
    float pixelRatio = 0;
    std::string lang = "tw";
    unsigned seed = 1;
    std::string dataDir;       // "" = a fresh temporary folder
    std::string resourcesDir;  // "" = the repository's Resources
    bool testTools = false;    // --test-tools
    // Web addresses for Config/links ("" = the shipped file): the game runs on
    // a copy of the resources with this links file instead.
    std::string links;
    // Every address of Config/links set, to test addresses under links.test.
    static Setup WithLinks();
  };
  Harness();
  explicit Harness(Setup s);
  ~Harness();

  // One script-driver command, answered as JSON.
  nlohmann::json Cmd(const std::string& line);
  bool Start(const std::string& scene = "");
  void Wait(double seconds);
  void Frames(int n);
  Scene* CurrentScene();
  std::string SceneName();
  // The named widget of the running scene (nullptr when missing).
  Widget* W(const std::string& name);
  // Taps the widget's centre through hit testing; returns the name of the widget that took it ("" = none).
  std::string Tap(const std::string& name);
  std::vector<std::string> Errors();
  // Answers the parents' gate of the running scene as a grown-up would: the
  // asked numbers, tapped in order. False when no gate was asking.
  bool PassParentGate();
  std::vector<std::string> Log();
  std::vector<std::string> Sounds();  // clip paths played since the last call
  const std::string& DataDir() const { return dataDir_; }
  Application& App() { return *app_; }
  void Resize(int w, int h);

 private:
  std::string dataDir_;
  bool ownDir_ = false;
  std::string linkedResources_;  // the copy made for `links`, removed afterwards
  std::unique_ptr<Application> app_;
  std::unique_ptr<ScriptDriver> driver_;
};

// The scenes the game passes through in the next `seconds`, in order.
std::vector<std::string> ScenesWithin(Harness& h, double seconds);
