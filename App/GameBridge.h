// What the shell asks of the game: the first scene, which Chinese glyph
// forms to draw, how to open and save its stores, and its state for the
// script driver. The only place where App/ reaches into Script/.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Scene/ScreenClass.h"

class Scene;
class SettingsStore;

class GameBridge {
 public:
  static std::string FirstScene();
  static bool UsesSimplified();
  static void OpenStores(SettingsStore& store);
  // Testers' tools (the title's hidden panel): off unless the command line asks.
  static void AllowTestTools(bool on);
  // The game's screen classes, for the scene files' layouts.
  static ::ScreenClasses ScreenClasses();
  // The window changed size: the game measures its screen class again.
  static void ScreenChanged();
  static void SaveOnExit(SettingsStore& store);
  // After each frame's logic: what the game shows above every screen.
  static void AfterFrame(Scene* scene, double realtime);
  static nlohmann::json State();
};
