// One uniform generator for the whole game, seedable for tests.
#pragma once
#include <cstdint>

class Random {
 public:
  // Integer in [a, b): lower bound included, upper excluded; returns a when b <= a.
  static int Range(int a, int b);
  // Float in [a, b].
  static float Range(float a, float b);
  static void Seed(uint32_t seed);
};
