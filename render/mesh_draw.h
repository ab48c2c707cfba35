// Drawing a mesh at a pose, seen from the camera, lit by the light table.
#pragma once

#include <cstdint>

#include "math/pose.h"
#include "render/mesh.h"

int DrawMeshStrips(const Pose& object, const Pose& camera, Mesh& mesh);     // through GL's transform
int DrawMeshTriangles(const Pose& object, const Pose& camera, Mesh& mesh);  // transformed here
int SetBlend(bool enabled, int mode);

// Surface-state applications since start; for the trace and the tests.
extern std::uint32_t meshStateChanges;
