// Easing curves: pure functions of normalised time 0..1 (clamped), exact at
// both ends: every curve gives exactly 0 at t = 0 and exactly 1 at t = 1,
// except punch, which is an offset that starts and ends at exactly 0.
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
  spring,  // overshoots and settles on 1
  punch,   // a decaying wobble around 0: 0 at both ends
};

// start + (end - start) * EaseCurve(e, t); exactly start when the curve is 0
// and exactly end when it is 1. For punch this is a wobble around start with
// amplitude (end - start) that comes back to start.
float EaseValue(Ease e, float start, float end, float t);
// Normalised curve (start 0, end 1; punch: Punch(1, t)).
float EaseCurve(Ease e, float t);
// The punch offset: amplitude * 2^(-10 t) * sin(t * 2 pi / 0.3), 0 at both ends.
float Punch(float amplitude, float t);
// Names as scene data and code write them ("easeOutBack", "linear", "punch").
bool EaseFromName(const std::string& name, Ease& out);
const char* EaseName(Ease e);
// Scene data stores a curve as an index into this order: 0 easeInQuad,
// 1 easeOutQuad, ... 20 easeInOutCirc, 21 linear, 22 spring, 23 easeInBounce,
// ... 31 easeInOutElastic, 32 punch. Out of range: false / -1.
bool EaseFromIndex(int index, Ease& out);
int EaseIndex(Ease e);
