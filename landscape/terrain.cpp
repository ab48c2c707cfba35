#include "landscape/terrain.h"

#include <algorithm>
#include <memory>
#include <new>

#include "landscape/mesh_builder.h"
#include "landscape/tree.h"
#include "math/random.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "saver/settings.h"

Pose landscapePose;
Pose placements[kPlacements];
int placementCount = 0;
int landscapeLight = kNoLight;  // harmless to recolour until a build takes a slot

namespace {

constexpr int kGridSide = 210;
constexpr float kFogStart = 30.0f;
constexpr float kFogEnd = 53.333332f;  // 40 plus two thirds of the terrain's side
// The field doubles from 3 points a side; 129 is the largest size that fits
// the working grids, so the detail can be at most 128 points a side.
constexpr int kLargestDetail = 128;

struct HeightField {
  float f[kGridSide][kGridSide];
  float w[kGridSide][kGridSide];
};

// Midpoint displacement by repeated doubling; every displacement is one draw,
// taken as the point is computed. Grows until the field is larger than n, so
// the normals of the last row and column can read one point beyond it.
int GrowHeightField(HeightField& field, int detail) {
  auto& F = field.f;
  auto& W = field.w;
  int n = 3;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) F[r][c] = 0.0f;
  float amplitude = static_cast<float>(kTerrainSide);
  int m = n;
  do {
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) W[2 * r][2 * c] = F[r][c];
    m = 2 * n - 1;
    const float span = amplitude * 0.1f;
    for (int c = 0; c < n; ++c)
      for (int k = 0; k < n - 1; ++k)
        W[2 * k + 1][2 * c] = (W[2 * k][2 * c] + W[2 * k + 2][2 * c]) * 0.5f + (random01() - 0.5f) * span;
    for (int k = 0; k < n - 1; ++k)
      for (int r = 0; r < n; ++r)
        W[2 * r][2 * k + 1] = (W[2 * r][2 * k] + W[2 * r][2 * k + 2]) * 0.5f + (random01() - 0.5f) * span;
    for (int c = 0; c < n - 1; ++c)
      for (int k = 0; k < n - 1; ++k)
        W[2 * k + 1][2 * c + 1] = (W[2 * k][2 * c + 1] + W[2 * k + 2][2 * c + 1] + W[2 * k + 1][2 * c] +
                                   W[2 * k + 1][2 * c + 2]) *
                                      0.25f +
                                  (random01() - 0.5f) * span;
    for (int r = 0; r < m; ++r)
      for (int c = 0; c < m; ++c) F[r][c] = W[r][c];
    amplitude *= 0.5f;
    n = m;
  } while (m <= detail);
  return m;
}

}  // namespace

void AddTerrainGrid(Mesh& mesh, const float* heights, int stride, int detail) {
  auto h = [heights, stride](int r, int c) { return heights[r * stride + c]; };
  const float side = static_cast<float>(kTerrainSide);
  const float cell = side / static_cast<float>(detail);
  const float q = 0.5f * cell;
  const Color4 colour{0, 0, 1, 0};
  for (int c = 0; c < detail; ++c) {
    for (int r = 0; r < detail; ++r) {
      Vec3 normal{0, 1, 0};
      if (r > 0 && c > 0)
        normal = normalized(cross(Vec3{0, h(r, c + 1) - h(r, c - 1), q}, Vec3{q, h(r + 1, c) - h(r - 1, c), 0}));
      const float u = static_cast<float>(r) * side * 0.6f / static_cast<float>(detail);
      const float v = static_cast<float>(c) * side * 0.6f / static_cast<float>(detail);
      AddVertex(mesh, Vec3{static_cast<float>(r) * cell, h(r, c), static_cast<float>(c) * cell}, normal, u, v, colour);
    }
  }
  // A mesh too small for the grid answers its last vertex for the rest.
  const int last = mesh.capacity - 1;
  auto at = [detail, last](int r, int c) { return std::min(c * detail + r, last); };
  for (int c = 0; c < detail - 1; ++c) {
    for (int r = 0; r < detail - 1; ++r) {
      AddTriangle(mesh, at(r, c), at(r, c + 1), at(r + 1, c));
      AddTriangle(mesh, at(r + 1, c), at(r, c + 1), at(r + 1, c + 1));
    }
  }
}

int BuildTerrain() {
  if (!settings.land) return 0;

  int detail = quality.terrainDetail;
  if (detail < 2) detail = 2;
  if (detail > kLargestDetail) detail = kLargestDetail;

  // About 350 KB, needed once at start-up: on the heap, gone on return.
  std::unique_ptr<HeightField> field(new (std::nothrow) HeightField);
  if (!field) return 0;
  GrowHeightField(*field, detail);
  AddTerrainGrid(terrainMesh, &field->f[0][0], kGridSide, detail);
  field.reset();

  const float half = static_cast<float>(kTerrainSide) * 0.5f;
  TranslateSurface(terrainMesh, -half, 0, -half);
  SetSurfaceTexture(terrainMesh, &groundTexture);
  SetSurfaceFlags(terrainMesh, true, false, true);
  CopyTo(terrainMesh, glowMesh);

  resetAxes(landscapePose);
  landscapePose.position = {0, 0, 0};

  Material ground;
  ground.diffuse = {0.7f, 1.0f, 0.7f, 1.0f};
  ground.specular = {0, 0, 0, 1};
  ground.shininess = 5.0f;
  ground.ambientFactor = 0.3f;
  SetSurfaceMaterial(terrainMesh, ground);
  // The glow copy is added on top while the landscape light is black, so only
  // the shells' lights brighten the ground.
  SetSurfaceFlags(glowMesh, true, true, false);
  SetSurfaceMaterial(glowMesh, ground);

  BuildTree(objectMesh);

  for (Pose& placement : placements) {
    resetAxes(placement);
    const float z = randomRange(-50, 50);
    const float x = randomRange(-50, 50);
    placement.position = {x, 0, z};
  }

  LightRecord light;
  light.inUse = true;
  light.position = {static_cast<float>(kTerrainSide) * 0.5f, 40, 0};
  light.colour = {1, 1, 1, 1};
  light.ambientFactor = 0.1f;
  light.constantAttenuation = 1;
  light.linearAttenuation = 0;
  light.quadraticAttenuation = 0;
  landscapeLight = AddLight(renderer, light);

  glFogf(GL_FOG_START, kFogStart);
  glFogf(GL_FOG_END, kFogEnd);
  return 1;
}
