// Command-line options of the pimo executable.
#pragma once
#include <optional>
#include <string>

struct Options {
  bool headless = false;
  bool stepped = false;        // a window whose game time only the script driver moves (the web page's driver mode)
  std::string script;          // file or "-" (standard input); headless only
  std::string dataDir;         // persistent data folder ("" = the platform's)
  std::string resourcesDir;    // "" = found next to the program
  int width = 1280, height = 720;
  float pixelRatio = 1;        // frame pixels to a CSS pixel (the page's devicePixelRatio)
  bool touch = false;          // played by finger on the screen (a phone or a tablet)
  float insets[4] = {0, 0, 0, 0};  // --insets L,T,R,B: the screen's safe area, canvas units from each edge
  std::string lang;            // tw | cn | jp | a locale like zh_CN ("" = the device's)
  std::optional<unsigned> seed;
  std::string startScene;      // "" = the title
  std::string platform;        // iPhone | Android | Desktop
  bool fullscreen = false;
  bool testTools = false;      // --test-tools: the title's hidden test panel can be opened
  int frames = 60;             // headless without a script: frames to run, the last one drawn
  bool framesGiven = false;    // --frames was given (a window then also quits after them)
  bool help = false;
  // Tasks for grown-ups, done without opening a window.
  std::string exportFile;      // --export FILE: the profile's progress into one file
  std::string importFile;      // --import FILE: replace the profile's progress with the file's
  std::string checkWordsDir;   // --check-words DIR: check a word pack folder
  int profile = 0;             // --profile N: the profile to export or import (0 = the last chosen)
  std::string error;
};

Options ParseOptions(int argc, char** argv);
std::string UsageText();
