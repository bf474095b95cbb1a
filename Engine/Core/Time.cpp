/*
 * Keeps the game clock in the ClockState of the current Services: Advance moves it on by one frame
 * and the getters read it back.
 */
#include "Engine/Core/Time.h"

#include <algorithm>

#include "Engine/Core/Services.h"

struct ClockState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double time = 0;
  double realtime = 0;
  long frameCount = 0;
};
ClockState* NewPart(ClockState*) { return new ClockState; }
void FreePart(ClockState* p) { delete p; }

namespace {
ClockState& S() { return *Services::Current().clock; }
}  // namespace

float Time::deltaTime() { return S().deltaTime; }
float Time::unscaledDeltaTime() { return S().unscaledDeltaTime; }
double Time::time() { return S().time; }
double Time::realtime() { return S().realtime; }
long Time::frameCount() { return S().frameCount; }

void Time::Reset() { S() = ClockState{}; }

void Time::Advance(float dt, double realNow) {
  ClockState& s = S();
  s.unscaledDeltaTime = std::max(dt, 0.0f);
  // A dt of 0.5 adds only 0.1 to game time, while unscaledDeltaTime keeps 0.5.
  s.deltaTime = std::clamp(dt, 0.0f, kMaxDelta);
  s.time += s.deltaTime;
  s.realtime = realNow;
  ++s.frameCount;
}
