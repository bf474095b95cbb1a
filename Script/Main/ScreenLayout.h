// The layout a screen class gives a screen, undoable: every field a screen's
// fitting changes remembers the scene's own value the first time, so that
// after a size change the screen goes back to the scene's layout and fits
// the new class from there (a 4:3 move must not stay on a 16:9 window).
#pragma once
#include <functional>
#include <set>
#include <vector>

#include "Engine/Scene/Widget.h"
#include "Script/Data/GameData.h"

class ScreenLayout {
 public:
  template <typename T>
  void Set(T& field, const T& value) {
    if (seen_.insert(static_cast<const void*>(&field)).second) {
      T old = field;
      undo_.push_back([&field, old] { field = old; });
    }
    field = value;
  }
  void Pos(Widget* w, float x, float y) { Set(w->localPosition, Vec3{x, y, 0}); }
  void Scale(Widget* w, float x, float y) { Set(w->localScale, Vec3{x, y, 0}); }

  // Puts every changed field back as the scene had it, newest change first.
  void Restore() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    undo_.clear();
    seen_.clear();
  }

  // A new size: the screen class is measured again by the next fitting.
  static void Remeasure() { GameData::UserScreenRatio = 0; }

 private:
  std::set<const void*> seen_;
  std::vector<std::function<void()>> undo_;
};
