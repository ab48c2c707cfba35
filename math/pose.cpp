/*
 * Builds and applies the axis frames that place objects and the camera, and turns orbit angles
 * into offsets.
 */
#include "math/pose.h"

void resetAxes(Pose& pose) {
  pose.right = {1, 0, 0};
  pose.up = {0, 1, 0};
  pose.back = {0, 0, 1};
}

// The position must differ from the target and not lie straight above or below it, or the cross
// product has no direction. The polar limits in clampOrbit keep an orbiting camera off that line.
void lookAt(Pose& pose, Vec3 target) {
  pose.back = normalized(pose.position - target);
  const Vec3 r0 = cross(Vec3{0, 1, 0}, pose.back);
  pose.up = normalized(cross(pose.back, r0));
  pose.right = cross(pose.up, pose.back);
}

Vec3 localToWorld(Vec3 p, const Pose& pose) {
  return pose.position + p.x * pose.right + p.y * pose.up + p.z * pose.back;
}

Vec3 worldToLocal(Vec3 p, const Pose& pose) {
  const Vec3 d = p - pose.position;
  return {dot(d, pose.right), dot(d, pose.up), dot(d, pose.back)};
}

// Holds only the rotation; the position is not included.
Mat4 viewMatrix(const Pose& pose) {
  const Vec3& r = pose.right;
  const Vec3& u = pose.up;
  const Vec3& b = pose.back;
  Mat4 m;
  m.set(r.x, r.y, r.z, 0, u.x, u.y, u.z, 0, b.x, b.y, b.z, 0, 0, 0, 0, 1);
  return transposed(m);
}

void clampOrbit(Orbit& orbit) {
  // "not >=" so that NaN is caught as well.
  if (!(orbit.radius >= 0.0f)) orbit.radius = 0.0f;
  if (!(orbit.polar >= 0.01f)) orbit.polar = 0.01f;
  if (orbit.polar > 3.1315925f) orbit.polar = 3.1315925f;
  // Corrects by a single turn: 6.5 becomes about 0.217.
  if (orbit.azimuth > kTwoPi) orbit.azimuth -= kTwoPi;
  if (!(orbit.azimuth >= 0.0f)) orbit.azimuth += kTwoPi;
}

Vec3 orbitOffset(const Orbit& orbit) {
  const float sp = std::sin(orbit.polar);
  return {orbit.radius * sp * std::sin(orbit.azimuth), orbit.radius * std::cos(orbit.polar),
          orbit.radius * sp * std::cos(orbit.azimuth)};
}
