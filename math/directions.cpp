#include "math/directions.h"

#include <cmath>

#include "math/random.h"

namespace {

// The float nearest 1/32767: both ends of a range are reachable.
constexpr float kInverse32767 = 3.0518509e-5f;

}  // namespace

float uniformDraw(float lo, float hi) { return lo + static_cast<float>(randomInt()) * kInverse32767 * (hi - lo); }

Vec3 randomDirection() {
  const float polar = uniformDraw(0.0f, kPi);
  const float azimuth = uniformDraw(0.0f, kTwoPi);
  const float sp = std::sin(polar);
  return {sp * std::cos(azimuth), sp * std::sin(azimuth), std::cos(polar)};
}
