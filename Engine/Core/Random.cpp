/*
 * Draws come from one Mersenne Twister, seeded from random_device until Seed fixes the sequence.
 */
#include "Engine/Core/Random.h"

#include <random>

#include "Engine/Core/Services.h"

struct RandomState {
  std::mt19937 gen{std::random_device{}()};
};
RandomState* NewPart(RandomState*) { return new RandomState; }
void FreePart(RandomState* p) { delete p; }

namespace {
std::mt19937& Gen() { return Services::Current().random->gen; }
}  // namespace

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // The distribution includes both ends, hence b - 1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(a, b - 1)(Gen());
}

float Random::Range(float a, float b) {
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(Gen());
}

void Random::Seed(uint32_t seed) { Gen().seed(seed); }
