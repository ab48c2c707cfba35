#include "fireworks/directions.h"

#include <cmath>

#include "math/random.h"

namespace {

// The float nearest 1/32767: both ends of a range are reachable. The product
// is taken in this order (draw x k, then x width); randomRange multiplies the
// width first, and the two round differently.
constexpr float kInverse32767 = 3.0518509e-5f;

float uniform(float lo, float hi) {
  return lo + static_cast<float>(randomInt()) * kInverse32767 * (hi - lo);
}

}  // namespace

Vec3 randomDirection() {
  const float polar = uniform(0.0f, kPi);
  const float azimuth = uniform(0.0f, kTwoPi);
  const float sp = std::sin(polar);
  return {sp * std::cos(azimuth), sp * std::sin(azimuth), std::cos(polar)};
}

Vec3 coneDirection(Vec3 direction, float speedMin, float speedMax, float angleMin, float angleMax) {
  const float speed = uniform(speedMin, speedMax);
  const float deviation = uniform(angleMin, angleMax);
  const float turn = uniform(0.0f, kTwoPi);

  // A parent at rest has no direction of motion; normalising it would give
  // NaN to every child. Such a burst opens about +y, as if the parent had
  // been rising, which is what a resting shell centre looks like.
  const float l = length(direction);
  const Vec3 n = (l > 0.0f && std::isfinite(l)) ? normalized(direction) : Vec3{0, 1, 0};

  // Perpendicular to n, but not normalised: the band narrows as n leans
  // towards x, and a burst along x collapses onto its axis.
  const Vec3 p0 = cross(n, Vec3{1, 0, 0});
  const Vec3 q = rotateAboutAxis(p0, n, turn);
  const float c = std::cos(deviation), s = std::sin(deviation);
  const Vec3 r = n * c + q * s;
  return r * speed;
}
