// The fractal landscape, built once at full-screen start-up.
#pragma once

#include "math/pose.h"

constexpr int kTerrainSide = 20;  // world units; also the first displacement amplitude
constexpr int kPlacements = 100;

int BuildTerrain();  // 1 when built, 0 when the landscape is off

struct Mesh;
// The terrain's detail x detail grid points and their triangles, at the
// origin, from a field of heights (row r, column c at heights[r * stride + c])
// that has at least detail + 1 rows and columns: the normals of the last row
// and column read one point beyond them.
void AddTerrainGrid(Mesh& mesh, const float* heights, int stride, int detail);

extern Pose landscapePose;
extern Pose placements[kPlacements];
extern int placementCount;  // starts at 0 and nothing raises it
extern int landscapeLight;  // index of the landscape light in the light table
