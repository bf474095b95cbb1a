// Device queries and actions, each overridable from the command line.
#pragma once
#include <string>
#include <vector>

struct LocalDate {
  int year = 2000, month = 1, day = 1;
};

class Device {
 public:
  // "zh_TW", "zh_CN", "en_US", ... (overridable)
  static std::string Language();
  static bool IsSimplifiedChinese();  // zh_CN / zh_Hans / zh_SG
  // The same test for any locale string: "zh_Hans_CN", "zh-Hans", "zh_SG.UTF-8"
  // are simplified; an explicit Hant script or any other region is not.
  static bool IsSimplifiedChineseLocale(const std::string& locale);
  static std::string Platform();  // "iPhone", "Android" or "Desktop"
  // In a web page: a file the game writes for the player (an export) reaches
  // them as a download, not at a path they could open.
  static bool InBrowser();
  // Typing comes from a keyboard the device shows on the screen (a phone or
  // tablet), not from one beside it: hints about typing say so.
  static bool TypesOnScreen();
  static void SetTypesOnScreen(bool onScreen);
  static int ScreenWidth();  // the game's frame, in pixels
  static int ScreenHeight();
  // Pixels of the frame to a CSS pixel of the page around it (the browser's
  // devicePixelRatio; 1 on the desktop unless told). A CSS pixel is close
  // to the same length on every screen, so sizes for a finger go in them.
  static float PixelRatio();
  // The pointer is a finger on the screen (a phone or a tablet), not a mouse.
  static bool TouchScreen();
  static LocalDate Today();
  static void OpenURL(const std::string& url);
  static std::string LastOpenedURL();
  static void Quit();
  static bool QuitRequested();
  static std::string Version();
  static void SetTargetFrameRate(int fps);
  static int TargetFrameRate();

  // Overrides (command line, tests, the shell when the window changes).
  // "" goes back to the system's preferred locale (SDL, then LC_ALL /
  // LC_MESSAGES / LANG; "en_US" when none is set).
  static void SetLanguage(const std::string& lang);
  static void SetPlatform(const std::string& platform);
  static void SetScreenSize(int w, int h);
  static void SetPixelRatio(float ratio);  // ignored unless 0.5..8
  static void SetTouchScreen(bool touch);
  static void SetToday(LocalDate d);
  static void ClearToday();  // back to the local clock
  // URLs are recorded, not opened (also whenever SDL_VIDEODRIVER is dummy).
  static void SetHeadless(bool headless);
  static void ResetQuit();

  // Libraries and programs (Programs.cpp), where the platform has them.
  // A shared library by its file name, kept to exit; nullptr when it cannot
  // be loaded.
  static void* LoadLibrary(const char* soname);
  static void* LibrarySymbol(void* library, const char* name);
  // The full path of a program on PATH that may be run, or "".
  static std::string FindProgram(const std::string& name);
  // Runs a program with exactly these arguments (no shell, no input, output
  // dropped) and waits for it: true when it exits with status 0. Safe to
  // call from a worker thread.
  static bool RunProgram(const std::vector<std::string>& args);
};
