// The game clock. One frame's duration is clamped so that a long stall
// (a debugger, a slow disk) never skips whole sequences.
#pragma once

class Time {
 public:
  static float deltaTime();          // game seconds of the current frame
  static float unscaledDeltaTime();  // the frame as it came, before the clamp
  static double time();              // game seconds since start
  static double realtime();          // wall seconds since start
  static long frameCount();
  static constexpr float kMaxDelta = 0.1f;
  static void Reset();
  static void Advance(float dt, double realNow);
};
