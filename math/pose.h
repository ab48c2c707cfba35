// Poses place things in the world; an Orbit places a point on a sphere about
// a centre, as the camera is placed.
#pragma once

#include "math/vec.h"

// A right-handed frame: right x up = back. A camera looks along -back.
struct Pose {
  Vec3 position{0, 0, 0};
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  Vec3 back{0, 0, 1};
};

void resetAxes(Pose& pose);
void lookAt(Pose& pose, Vec3 target);
Vec3 localToWorld(Vec3 p, const Pose& pose);
Vec3 worldToLocal(Vec3 p, const Pose& pose);
Mat4 viewMatrix(const Pose& pose);  // ready for glMultMatrixf

struct Orbit {
  float radius = 0;
  float polar = 0;    // from +y
  float azimuth = 0;  // about y, from +z towards +x
};

void clampOrbit(Orbit& orbit);
Vec3 orbitOffset(const Orbit& orbit);
