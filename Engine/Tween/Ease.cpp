// The curves are Penner's equations written for normalised time (t in 0..1,
// start 0, change 1). Every curve is pinned to exactly 0 at t = 0 and exactly
// 1 at t = 1 (punch to 0 at both ends), whatever rounding the formula does.
#include "Engine/Tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Makes easeInBack dip to about -0.1 near t = 0.42, and easeOutBack overshoot 1 by as much.
constexpr float kBack = 1.70158f;

float Clamp01(float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  return t < 1.0f ? t : 1.0f;
}

// Four parabolas of one steepness, 7.5625 = 2.75 * 2.75, so that each reaches 1 where it meets the
// next. The offsets set how far each bounce falls back: 0.75, 0.9375, 0.984375. For t = 0.5 the
// second applies: -0.04545 squared times 7.5625 is 0.015625, giving 0.765625.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// OutBounce turned end for end: t = 0.5 gives 1 - 0.765625 = 0.234375.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic with amplitude 1 and period 0.3 (0.45 for in-out), the usual defaults.
float InElastic(float t) {
  // A quarter period of shift puts the sine at -1 when the shifted t is 0, so the curve lands on
  // 1. At its start the formula gives about -0.0005, which EaseCurve replaces with 0.
  constexpr float p = 0.3f, s = p / 4.0f;
  t -= 1.0f;
  return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
}

float OutElastic(float t) {
  constexpr float p = 0.3f, s = p / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}

float InOutElastic(float t) {
  constexpr float p = 0.45f, s = p / 4.0f;
  // Maps t to -1..1, so the swing grows up to the middle and fades after it. Both halves give 0.5
  // at the new t = 0, so they join.
  t = t * 2.0f - 1.0f;
  if (t < 0.0f) return -0.5f * (std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) * 0.5f + 1.0f;
}

// The raw formula of each curve, t already clamped and strictly inside (0, 1).
float Raw(Ease e, float t) {
  switch (e) {
    case Ease::linear: return t;
    case Ease::easeInQuad: return t * t;
    case Ease::easeOutQuad: return -t * (t - 2.0f);
    case Ease::easeInOutQuad: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u;
      u -= 1.0f;
      return -0.5f * (u * (u - 2.0f) - 1.0f);
    }
    case Ease::easeInCubic: return t * t * t;
    case Ease::easeOutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    // The in-out powers run the in form at double speed and half height, then the out form. For t
    // = 0.75, u is 1.5, then -0.5, and 0.5 * (-0.125 + 2) = 0.9375.
    case Ease::easeInOutCubic: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u;
      u -= 2.0f;
      return 0.5f * (u * u * u + 2.0f);
    }
    case Ease::easeInQuart: return t * t * t * t;
    case Ease::easeOutQuart: {
      float u = t - 1.0f;
      return -(u * u * u * u - 1.0f);
    }
    case Ease::easeInOutQuart: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u * u;
      u -= 2.0f;
      return -0.5f * (u * u * u * u - 2.0f);
    }
    case Ease::easeInQuint: return t * t * t * t * t;
    case Ease::easeOutQuint: {
      float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::easeInOutQuint: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * u * u * u * u * u;
      u -= 2.0f;
      return 0.5f * (u * u * u * u * u + 2.0f);
    }
    case Ease::easeInSine: return 1.0f - std::cos(t * (kPi / 2.0f));
    case Ease::easeOutSine: return std::sin(t * (kPi / 2.0f));
    case Ease::easeInOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    // Would give about 0.001 at t = 0, so the exponential curves rely on the fixed ends in
    // EaseCurve.
    case Ease::easeInExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::easeOutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::easeInOutExpo: {
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
    }
    case Ease::easeInCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::easeOutCirc: {
      float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::easeInOutCirc: {
      float u = t * 2.0f;
      if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
      u -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::easeInBounce: return InBounce(t);
    case Ease::easeOutBounce: return OutBounce(t);
    case Ease::easeInOutBounce:
      if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
      return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    case Ease::easeInBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::easeOutBack: {
      float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::easeInOutBack: {
      // Each half is scaled by 0.5, so the factor is raised to about 2.595 to keep the dip and the
      // overshoot near 0.1.
      constexpr float s = kBack * 1.525f;
      float u = t * 2.0f;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      u -= 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::easeInElastic: return InElastic(t);
    case Ease::easeOutElastic: return OutElastic(t);
    case Ease::easeInOutElastic: return InOutElastic(t);
    case Ease::spring:
      // A fading sine is added to t, and the last factor hurries the rise: t = 0.5 already gives
      // about 1.05. t must not exceed 1, or the fractional power of a negative number is NaN.
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
    case Ease::punch: return Punch(1.0f, t);
  }
  // Reached only by a value cast from outside the enum, which then behaves as linear.
  return t;
}

struct NamedEase {
  const char* name;
  Ease ease;
};

// In the order scene data stores curves by index.
constexpr NamedEase kByIndex[] = {
    {"easeInQuad", Ease::easeInQuad},       {"easeOutQuad", Ease::easeOutQuad},
    {"easeInOutQuad", Ease::easeInOutQuad}, {"easeInCubic", Ease::easeInCubic},
    {"easeOutCubic", Ease::easeOutCubic},   {"easeInOutCubic", Ease::easeInOutCubic},
    {"easeInQuart", Ease::easeInQuart},     {"easeOutQuart", Ease::easeOutQuart},
    {"easeInOutQuart", Ease::easeInOutQuart}, {"easeInQuint", Ease::easeInQuint},
    {"easeOutQuint", Ease::easeOutQuint},   {"easeInOutQuint", Ease::easeInOutQuint},
    {"easeInSine", Ease::easeInSine},       {"easeOutSine", Ease::easeOutSine},
    {"easeInOutSine", Ease::easeInOutSine}, {"easeInExpo", Ease::easeInExpo},
    {"easeOutExpo", Ease::easeOutExpo},     {"easeInOutExpo", Ease::easeInOutExpo},
    {"easeInCirc", Ease::easeInCirc},       {"easeOutCirc", Ease::easeOutCirc},
    {"easeInOutCirc", Ease::easeInOutCirc}, {"linear", Ease::linear},
    {"spring", Ease::spring},               {"easeInBounce", Ease::easeInBounce},
    {"easeOutBounce", Ease::easeOutBounce}, {"easeInOutBounce", Ease::easeInOutBounce},
    {"easeInBack", Ease::easeInBack},       {"easeOutBack", Ease::easeOutBack},
    {"easeInOutBack", Ease::easeInOutBack}, {"easeInElastic", Ease::easeInElastic},
    {"easeOutElastic", Ease::easeOutElastic}, {"easeInOutElastic", Ease::easeInOutElastic},
    {"punch", Ease::punch},
};
constexpr int kEaseCount = static_cast<int>(sizeof(kByIndex) / sizeof(kByIndex[0]));
// Relies on punch staying the last enumerator. It checks the count, not the order, and the order
// is the stored format: linear is 21 here but 0 in the enum, so a cast cannot replace the lookup.
static_assert(kEaseCount == static_cast<int>(Ease::punch) + 1, "every curve has a name");

}  // namespace

float EaseCurve(Ease e, float t) {
  t = Clamp01(t);
  // Comes before the end checks because punch must return to 0 at t = 1, not reach 1.
  if (e == Ease::punch) return Punch(1.0f, t);
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  return Raw(e, t);
}

float EaseValue(Ease e, float start, float end, float t) {
  float c = EaseCurve(e, t);
  // Returning start directly also avoids infinity times 0, a NaN, when end - start overflows.
  if (c == 0.0f) return start;
  if (c == 1.0f) return end;  // start + (end - start) may round away from end
  return start + (end - start) * c;
}

float Punch(float amplitude, float t) {
  t = Clamp01(t);
  // The formula alone leaves about 0.00085 of the amplitude at t = 1, so whatever the offset is
  // added to would not come back exactly.
  if (t == 0.0f || t == 1.0f) return 0.0f;
  // An amplitude of 10 gives about 5.9 at t = 0.075 and -2.1 at t = 0.225.
  return amplitude * std::pow(2.0f, -10.0f * t) * std::sin(t * (2.0f * kPi) / 0.3f);
}

// The match is exact and case-sensitive. out is left alone when nothing fits, so a caller can
// preset a default.
bool EaseFromName(const std::string& name, Ease& out) {
  for (const NamedEase& n : kByIndex)
    if (name == n.name) {
      out = n.ease;
      return true;
    }
  return false;
}

const char* EaseName(Ease e) {
  for (const NamedEase& n : kByIndex)
    if (n.ease == e) return n.name;
  // Agrees with Raw, which also treats an unknown value as linear.
  return "linear";
}

bool EaseFromIndex(int index, Ease& out) {
  if (index < 0 || index >= kEaseCount) return false;
  out = kByIndex[index].ease;
  return true;
}

int EaseIndex(Ease e) {
  for (int i = 0; i < kEaseCount; ++i)
    if (kByIndex[i].ease == e) return i;
  return -1;
}
