// Screen classes: named bands of the screen's width-to-height ratio. The
// game names its classes and their thresholds (the engine knows none); a
// scene may bring a table of its own. Scene files lay widgets out per class
// (a widget's `layout`), and behaviours read settings keyed by class
// (`ByClass`); the scene applies its class whenever its canvas is set.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

struct ScreenClassTable {
  struct Band {
    std::string name;
    float above = 0;     // the band takes ratios strictly greater than this
    bool logged = true;  // a fit in this band writes its name to the log
  };
  std::vector<Band> bands;  // widest first; the last one takes every other ratio

  // The band of a ratio; nullptr only for an empty table.
  const Band* Classify(float ratio) const;
  bool Has(const std::string& name) const;
};

struct ScreenClasses {
  ScreenClassTable table;
  // The screen's ratio as the game measures it; without one, the canvas's.
  std::function<float()> ratio;
};

// A setting with a value per screen class; classes it does not name, and a
// scene not yet fitted, get `value`.
template <typename T>
struct ByClass {
  T value{};
  std::map<std::string, T> byClass;
  const T& For(const std::string& screenClass) const {
    auto it = byClass.find(screenClass);
    return it == byClass.end() ? value : it->second;
  }
};
