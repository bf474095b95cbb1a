// How a reusable panel hands its answers to whoever opened it. (The panel
// declares its own parts as PanelPart references: `Ref<> Box{this, PanelPart("Box")}`.)
#pragma once
#include <string>

#include "Engine/Flow/Seq.h"

class Behaviour;
class Widget;

class UI_Part {
 public:
  // Runs the scene's handler of that name for a panel's answer control: the
  // panel's owner (an ancestor first, then any behaviour of the scene other
  // than `from`). False when nobody handles it.
  static bool CallOwner(Behaviour* from, const std::string& handler);

  // How a panel's box comes and goes: it grows from nothing over 0.3 s
  // (the caller has set it to nothing and shown the panel), and shrinks
  // away over 0.2 s, after which the panel's view is hidden.
  static Seq PopIn(Widget* box);
  static Seq PopOut(Widget* box, Widget* view);
};
