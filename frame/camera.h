// The scene's camera: a Pose that the frame loop drives along an Orbit about
// the launch area. The particle pass is handed it; nothing below frame/
// reads it on its own.
#pragma once

#include "math/pose.h"

extern Pose cameraPose;
extern Orbit cameraOrbit;
