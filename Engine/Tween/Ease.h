// Easing curves: pure functions of normalised time 0..1, exact at both ends.
#pragma once
#include <string>

enum class Ease {
  linear,
  easeInQuad, easeOutQuad, easeInOutQuad,
  easeInCubic, easeOutCubic, easeInOutCubic,
  easeInQuart, easeOutQuart, easeInOutQuart,
  easeInQuint, easeOutQuint, easeInOutQuint,
  easeInSine, easeOutSine, easeInOutSine,
  easeInExpo, easeOutExpo, easeInOutExpo,
  easeInCirc, easeOutCirc, easeInOutCirc,
  easeInBounce, easeOutBounce, easeInOutBounce,
  easeInBack, easeOutBack, easeInOutBack,
  easeInElastic, easeOutElastic, easeInOutElastic,
  spring,
  punch,
};

// Value of the curve between start and end at t in 0..1 (clamped).
float EaseValue(Ease e, float start, float end, float t);
// Normalised curve (start 0, end 1).
float EaseCurve(Ease e, float t);
// The punch offset: 0 at both ends.
float Punch(float amplitude, float t);
bool EaseFromName(const std::string& name, Ease& out);
const char* EaseName(Ease e);
