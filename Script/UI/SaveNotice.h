// Tells the player, once, when their progress cannot be saved (a full or
// read-only disk, storage refused), and once more when saving works again.
// It sits above whatever screen is showing, takes no taps, and fades away
// by itself; a screen change while it shows carries it over.
#pragma once
#include <string>

class Scene;

class SaveNotice {
 public:
  // Once a frame, after the scene's own update.
  static void Frame(Scene* scene, double realtime);
  // What it says, in the player's language.
  static std::string Message(bool failing, bool simplified);
  static constexpr double kShowSeconds = 5.0;
};
