#include "fireworks/directions.h"

#include <cmath>

Vec3 coneDirection(Vec3 direction, float speedMin, float speedMax, float angleMin, float angleMax) {
  const float speed = uniformDraw(speedMin, speedMax);
  const float deviation = uniformDraw(angleMin, angleMax);
  const float turn = uniformDraw(0.0f, kTwoPi);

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
