#include "math/random.h"

namespace {
std::uint32_t state = 1;
}

void seedRandom(std::uint32_t seed) { state = seed; }
std::uint32_t randomState() { return state; }

int randomInt() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7fffu);
}

float random01() { return static_cast<float>(randomInt()) * (1.0f / 32768.0f); }

float randomRange(float lo, float hi) {
  // The float nearest 1/32767, so that hi itself comes out of a draw of 32767.
  constexpr float k = 3.0518509e-5f;
  return lo + static_cast<float>(randomInt()) * (hi - lo) * k;
}
