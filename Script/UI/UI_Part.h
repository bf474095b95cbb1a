// Finds the parts of a reusable panel below the panel's own widget.
//
// A panel's parts are named "<Panel>.<Part>" in its prefab ("YesNo.Box",
// "Chest.MessageText") so that several kinds of panel can share one scene
// without their names clashing; a scene that builds a panel by hand may use
// the plain part name instead. A missing part is a scene error.
#pragma once
#include <string>

class Behaviour;
class Widget;

class UI_Part {
 public:
  // The descendant of `b`'s widget named `part` or ending in "." + part.
  static Widget* Find(Behaviour* b, const std::string& part);
  static Widget* FindOptional(Widget* root, const std::string& part);
  // Runs the scene's handler of that name for a panel's answer control: the
  // panel's owner (an ancestor first, then any behaviour of the scene other
  // than `from`). False when nobody handles it.
  static bool CallOwner(Behaviour* from, const std::string& handler);
};
