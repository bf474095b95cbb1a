// What the shell asks of the game: the first scene, which Chinese glyph
// forms to draw, how to open and save its stores, and its state for the
// script driver. The only place where App/ reaches into Script/.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

class SettingsStore;

class GameBridge {
 public:
  static std::string FirstScene();
  static bool UsesSimplified();
  static void OpenStores(SettingsStore& store);
  // Testers' tools (the title's hidden panel): off unless the command line asks.
  static void AllowTestTools(bool on);
  static void SaveOnExit(SettingsStore& store);
  static nlohmann::json State();
};
