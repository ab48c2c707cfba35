// The fractal landscape, built once at full-screen start-up.
#pragma once

#include "math/pose.h"

constexpr int kTerrainSide = 20;  // world units; also the first displacement amplitude
constexpr int kPlacements = 100;

int BuildTerrain();  // 1 when built, 0 when the landscape is off

extern Pose landscapePose;
extern Pose placements[kPlacements];
extern int placementCount;  // starts at 0 and nothing raises it
extern int landscapeLight;  // index of the landscape light in the light table
