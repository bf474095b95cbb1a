// What the shell asks of the game: the first scene, which Chinese glyph
// forms to draw, how to open and save its stores, its state for the script
// driver, and the command-line tasks that are not a game (a progress
// transfer, a word pack check). The only place where App/ reaches into Script/.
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

  // pimo --export FILE / --import FILE (one of the two given) on the data
  // folder already set, for profile 1..4 (0: the last chosen one). Prints
  // the outcome in English and Chinese; returns the exit status.
  static int Transfer(int profile, const std::string& exportFile, const std::string& importFile, bool simplified);
  // pimo --check-words DIR: every problem printed; 0 only for a valid pack.
  static int CheckWords(const std::string& dir, bool simplified);
  // The start found the data folder taken, by a game already open on it or
  // by something it cannot tell (the folder `dir` could not be locked): what
  // the player is told, English first, then in the device's script.
  static std::string AlreadyRunningMessage(bool simplified);
  static std::string CannotLockMessage(const std::string& dir, bool simplified);
};
