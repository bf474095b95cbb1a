#include "Engine/Core/Time.h"

#include <algorithm>

float Time::deltaTime = 0;
double Time::time = 0;
double Time::realtime = 0;
long Time::frameCount = 0;

void Time::Reset() {
  deltaTime = 0;
  time = 0;
  realtime = 0;
  frameCount = 0;
}

void Time::Advance(float dt, double realNow) {
  deltaTime = std::clamp(dt, 0.0f, kMaxDelta);
  time += deltaTime;
  realtime = realNow;
  ++frameCount;
}
