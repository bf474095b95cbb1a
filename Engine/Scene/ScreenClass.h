// Screen classes: named bands of the screen's width-to-height ratio. The
// game names its classes and their thresholds (the engine knows none); a
// scene may bring a table of its own. Scene files lay widgets out per class
// (a widget's `layout`), and behaviours read settings keyed by class
// (`ByClass`); the scene applies its class whenever its canvas is set.
// Besides its width band a screen may be in overlay classes (the game's
// phone): a widget's entry for an overlay applies after its band's.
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
  // Classes laid over whichever band the screen is in, not chosen instead.
  std::vector<std::string> overlays;

  // The band of a ratio; nullptr only for an empty table.
  const Band* Classify(float ratio) const;
  bool Has(const std::string& name) const;  // a band or an overlay
};

struct ScreenClasses {
  ScreenClassTable table;
  // The screen's ratio as the game measures it; without one, the canvas's.
  std::function<float()> ratio;
  // The overlays the screen is in now, in the order they apply; none without.
  std::function<std::vector<std::string>()> overlaysNow;
  // The least a button's touch area measures each way now, in canvas units
  // (a finger is as wide in canvas units as the screen is small); without
  // one, Input::kMinTouch.
  std::function<float()> minTouch;
};

// A setting with a value per screen class; classes it does not name, and a
// scene not yet fitted, get `value`. An overlay the screen is in wins over
// its band, the last one named first.
template <typename T>
struct ByClass {
  T value{};
  std::map<std::string, T> byClass;
  const T& For(const std::string& screenClass, const std::vector<std::string>& overlays = {}) const {
    for (auto o = overlays.rbegin(); o != overlays.rend(); ++o)
      if (auto it = byClass.find(*o); it != byClass.end()) return it->second;
    auto it = byClass.find(screenClass);
    return it == byClass.end() ? value : it->second;
  }
};
