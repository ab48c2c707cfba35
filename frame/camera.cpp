#include "frame/camera.h"

// Plain records: constant-initialised, so no start-up order concerns them.
Pose cameraPose;
Orbit cameraOrbit;
