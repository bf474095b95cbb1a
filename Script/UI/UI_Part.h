// How a reusable panel hands its answers to whoever opened it. (The panel
// declares its own parts as PanelPart references: `Ref<> Box{this, PanelPart("Box")}`.)
#pragma once
#include <string>

class Behaviour;

class UI_Part {
 public:
  // Runs the scene's handler of that name for a panel's answer control: the
  // panel's owner (an ancestor first, then any behaviour of the scene other
  // than `from`). False when nobody handles it.
  static bool CallOwner(Behaviour* from, const std::string& handler);
};
