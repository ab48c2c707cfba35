#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "landscape/mesh_builder.h"
#include "landscape/terrain.h"
#include "landscape_strips.h"
#include "math/random.h"
#include "render/renderer.h"
#include "saver/settings.h"

namespace {

// The landscape globals start empty for each test and the settings are put back.
class LandscapeTerrain : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = settings;
    savedQuality = quality;
    Reset();
  }
  void TearDown() override {
    Reset();
    settings = saved;
    quality = savedQuality;
  }
  static void Reset() {
    const Mesh emptyTerrain(22000), emptyGlow, emptyObject(10000);
    CopyTo(emptyTerrain, terrainMesh);
    CopyTo(emptyGlow, glowMesh);
    CopyTo(emptyObject, objectMesh);
    for (LightRecord& light : renderer.lights) light = LightRecord{};
    placementCount = 0;
  }
  void Build(int detail, std::uint32_t seed = 77) {
    settings.land = true;
    quality.terrainDetail = detail;
    seedRandom(seed);
    ASSERT_EQ(BuildTerrain(), 1);
  }
  static const MeshVertex& Point(int detail, int r, int c) { return terrainMesh.vertices[c * detail + r]; }
  Settings saved;
  QualityProfile savedQuality;
};

// Draws of one doubling pass from n points a side: column and row midpoints,
// then centres.
int PassDraws(int n) { return 2 * n * (n - 1) + (n - 1) * (n - 1); }

TEST_F(LandscapeTerrain, CountsForEachDetail) {
  const struct {
    int detail, passes, vertices, triangles, strips;
  } cases[] = {{20, 4, 400, 722, 21}, {30, 4, 900, 1682, 31}, {40, 5, 1600, 3042, 41}, {60, 5, 3600, 6962, 61}};
  for (const auto& c : cases) {
    Reset();
    Build(c.detail);
    const std::uint32_t afterBuild = randomState();
    EXPECT_EQ(terrainMesh.vertexCount, c.vertices) << c.detail;
    EXPECT_EQ(terrainMesh.triangleCount, c.triangles) << c.detail;
    EXPECT_EQ(CountStrips(terrainMesh), c.strips) << c.detail;
    EXPECT_EQ(DrawnTriangles(terrainMesh).size(), static_cast<size_t>(c.triangles));
    EXPECT_EQ(glowMesh.triangleCount, c.triangles);
    EXPECT_EQ(glowMesh.capacity, 22000);

    // The draws come in order: the field, 51 leaves, then z and x of each
    // placement. Replaying the sequence finds the first placement.
    seedRandom(77);
    for (int p = 0, n = 3; p < c.passes; ++p, n = 2 * n - 1)
      for (int i = 0; i < PassDraws(n); ++i) randomInt();
    for (int i = 0; i < 102; ++i) randomInt();
    const float z = randomRange(-50, 50);
    const float x = randomRange(-50, 50);
    EXPECT_EQ(placements[0].position.z, z) << c.detail;
    EXPECT_EQ(placements[0].position.x, x) << c.detail;
    for (int i = 2; i < 2 * kPlacements; ++i) randomInt();
    EXPECT_EQ(randomState(), afterBuild) << c.detail;
  }
}

TEST_F(LandscapeTerrain, HeightsAndNormals) {
  for (int detail : {20, 60}) {
    Reset();
    Build(detail, 4242);
    const int quarter = detail <= 30 ? 16 : 32;  // the first grid's middle line
    const float cell = 20.0f / detail;
    for (int r : {0, quarter})
      for (int c : {0, quarter}) EXPECT_EQ(Point(detail, r, c).position.y, 0.0f) << r << "," << c;

    const MeshVertex& corner = Point(detail, 0, 0);
    EXPECT_EQ(corner.position.x, -10.0f);
    EXPECT_EQ(corner.position.z, -10.0f);
    EXPECT_EQ(corner.normal.y, 1.0f);
    EXPECT_EQ(corner.u, 0.0f);
    EXPECT_EQ(corner.v, 0.0f);

    const MeshVertex& farCorner = Point(detail, detail - 1, detail - 1);
    EXPECT_NEAR(farCorner.position.x, 10.0f - cell, 1e-5f);
    EXPECT_NEAR(farCorner.position.z, 10.0f - cell, 1e-5f);
    EXPECT_NE(farCorner.normal.y, 1.0f);
    EXPECT_NEAR(length(farCorner.normal), 1.0f, 1e-5f);

    // Interior normals follow the central differences of the mesh's own heights.
    float lowest = 0, highest = 0;
    for (int c = 0; c < detail; ++c)
      for (int r = 0; r < detail; ++r) {
        const MeshVertex& v = Point(detail, r, c);
        lowest = std::min(lowest, v.position.y);
        highest = std::max(highest, v.position.y);
        EXPECT_NEAR(v.position.x, r * cell - 10.0f, 1e-5f);  // rows run along x
        EXPECT_NEAR(v.position.z, c * cell - 10.0f, 1e-5f);
        EXPECT_NEAR(v.u, r * 12.0f / detail, 1e-5f);
        EXPECT_NEAR(v.v, c * 12.0f / detail, 1e-5f);
        if (r == 0 || c == 0) {
          EXPECT_EQ(v.normal.y, 1.0f);
          continue;
        }
        if (r == detail - 1 || c == detail - 1) continue;
        const float dr = Point(detail, r + 1, c).position.y - Point(detail, r - 1, c).position.y;
        const float dc = Point(detail, r, c + 1).position.y - Point(detail, r, c - 1).position.y;
        const Vec3 expected = normalized(Vec3{-dr, 0.5f * cell, -dc});
        EXPECT_NEAR(dot(v.normal, expected), 1.0f, 1e-5f) << r << "," << c;
      }
    EXPECT_GT(lowest, -2.0f);
    EXPECT_LT(highest, 2.0f);
    EXPECT_LT(lowest, 0.0f);  // the field is not flat
    EXPECT_GT(highest, 0.0f);
  }
}

TEST_F(LandscapeTerrain, DisplacementsInTheListedOrderHalvingEachPass) {
  // The first pass's points keep their heights through later passes, at 8
  // times their index for N = 20. Its draws go column midpoints (column by
  // column), row midpoints, then centres, each by at most 1.
  seedRandom(2024);
  float d[17];
  for (int i = 1; i <= 16; ++i) d[i] = (random01() - 0.5f) * 2.0f;
  Build(20, 2024);
  EXPECT_EQ(Point(20, 8, 0).position.y, d[1]);
  EXPECT_EQ(Point(20, 8, 16).position.y, d[3]);
  EXPECT_EQ(Point(20, 0, 8).position.y, d[7]);
  EXPECT_EQ(Point(20, 16, 8).position.y, d[8]);
  // A centre is the mean of the four midpoints around it.
  EXPECT_FLOAT_EQ(Point(20, 8, 8).position.y, (d[1] + d[3] + d[7] + d[8]) * 0.25f + d[13]);

  // Each later pass displaces by half as much: its first point, the midpoint
  // above the corner in column 0, lies halfway to the previous pass's.
  const struct {
    int row, draws;  // the draws of the passes before it
    float span;
  } passes[] = {{4, PassDraws(3), 1.0f},
                {2, PassDraws(3) + PassDraws(5), 0.5f},
                {1, PassDraws(3) + PassDraws(5) + PassDraws(9), 0.25f}};
  for (const auto& pass : passes) {
    seedRandom(2024);
    for (int i = 0; i < pass.draws; ++i) randomInt();
    const float below = Point(20, 2 * pass.row, 0).position.y;
    EXPECT_EQ(Point(20, pass.row, 0).position.y, (0.0f + below) * 0.5f + (random01() - 0.5f) * pass.span)
        << "row " << pass.row;
  }
}

// The normals of the last row and column read the field's row and column N,
// one beyond the mesh.
TEST_F(LandscapeTerrain, LastRowAndColumnNormalsReadBeyondTheMesh) {
  const int n = 20, stride = 21;
  std::vector<float> field(stride * stride);
  for (int r = 0; r < stride; ++r)
    for (int c = 0; c < stride; ++c) field[r * stride + c] = 0.01f * r * r + 0.02f * c * c;
  auto h = [&](int r, int c) { return field[r * stride + c]; };
  Mesh mesh(1000);
  AddTerrainGrid(mesh, field.data(), stride, n);
  const float q = 0.5f * 20.0f / n;
  const struct { int r, c; } points[] = {{n - 1, 5}, {5, n - 1}, {n - 1, n - 1}};
  for (const auto& p : points) {
    const Vec3 want = normalized(Vec3{-(h(p.r + 1, p.c) - h(p.r - 1, p.c)), q, -(h(p.r, p.c + 1) - h(p.r, p.c - 1))});
    const Vec3 got = mesh.vertices[p.c * n + p.r].normal;
    EXPECT_NEAR(dot(got, want), 1.0f, 1e-6f) << p.r << "," << p.c;
    EXPECT_NEAR(got.x, want.x, 1e-5f) << p.r << "," << p.c;
    EXPECT_NEAR(got.z, want.z, 1e-5f) << p.r << "," << p.c;
  }
}

TEST_F(LandscapeTerrain, FlatFieldPointsStraightUp) {
  std::vector<float> flat(31 * 31, 0.0f);
  Mesh mesh(2000);
  AddTerrainGrid(mesh, flat.data(), 31, 30);
  ASSERT_EQ(mesh.vertexCount, 900);
  for (int k = 0; k < mesh.vertexCount; ++k) {
    EXPECT_EQ(mesh.vertices[k].normal.x, 0.0f) << k;
    EXPECT_EQ(mesh.vertices[k].normal.y, 1.0f) << k;
    EXPECT_EQ(mesh.vertices[k].normal.z, 0.0f) << k;
  }

  // A mesh too small for the grid keeps its triangles on stored vertices.
  Mesh small(40);
  AddTerrainGrid(small, flat.data(), 31, 30);
  for (int j = 0; j < small.triangleCount; ++j)
    for (int k : {small.triangles[j].first, small.triangles[j].second, small.triangles[j].third})
      EXPECT_LT(k, small.vertexCount) << j;
}

TEST_F(LandscapeTerrain, SurfacesLightAndPlacements) {
  // Poses left over from elsewhere: the build sets every part of them.
  landscapePose.position = {1, 2, 3};
  landscapePose.right = {0, 1, 0};
  for (Pose& p : placements) p.up = {1, 0, 0};
  Build(30);
  EXPECT_EQ(landscapePose.position.x, 0.0f);
  EXPECT_EQ(landscapePose.position.y, 0.0f);
  EXPECT_EQ(landscapePose.position.z, 0.0f);
  EXPECT_EQ(landscapePose.right.x, 1.0f);
  EXPECT_EQ(landscapePose.right.y, 0.0f);
  const MeshSurface& ground = terrainMesh.surfaces[0];
  EXPECT_TRUE(ground.textured && ground.lit);
  EXPECT_FALSE(ground.blended);
  EXPECT_EQ(ground.texture, &groundTexture);
  const MeshSurface& glow = glowMesh.surfaces[0];
  EXPECT_TRUE(glow.blended && glow.lit);
  EXPECT_FALSE(glow.textured);
  EXPECT_EQ(glow.blendMode, 1);
  for (const MeshSurface* s : {&ground, &glow}) {
    const Material& m = s->material;
    const float got[] = {m.diffuse.r,  m.diffuse.g,  m.diffuse.b,  m.diffuse.a, m.specular.r,
                         m.specular.g, m.specular.b, m.specular.a, m.shininess, m.ambientFactor};
    const float want[] = {0.7f, 1.0f, 0.7f, 1.0f, 0, 0, 0, 1.0f, 5.0f, 0.3f};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], want[i]) << i;
  }
  EXPECT_EQ(objectMesh.vertexCount, 734);

  EXPECT_EQ(landscapeLight, 0);
  const LightRecord& light = renderer.lights[0];
  EXPECT_TRUE(light.inUse);
  EXPECT_EQ(light.position.x, 10.0f);
  EXPECT_EQ(light.position.y, 40.0f);
  EXPECT_EQ(light.position.z, 0.0f);
  EXPECT_EQ(light.colour.r, 1.0f);
  EXPECT_EQ(light.colour.g, 1.0f);
  EXPECT_EQ(light.colour.b, 1.0f);
  EXPECT_EQ(light.ambientFactor, 0.1f);
  EXPECT_EQ(light.constantAttenuation, 1.0f);
  EXPECT_EQ(light.linearAttenuation, 0.0f);
  EXPECT_EQ(light.quadraticAttenuation, 0.0f);
  EXPECT_FALSE(renderer.lights[1].inUse);

  EXPECT_EQ(placementCount, 0);
  for (const Pose& p : placements) {
    EXPECT_EQ(p.position.y, 0.0f);
    EXPECT_LE(std::fabs(p.position.x), 50.0f);
    EXPECT_LE(std::fabs(p.position.z), 50.0f);
    EXPECT_EQ(p.right.x, 1.0f);
    EXPECT_EQ(p.up.x, 0.0f);
    EXPECT_EQ(p.up.y, 1.0f);
    EXPECT_EQ(p.back.z, 1.0f);
  }
}

TEST_F(LandscapeTerrain, LandOffBuildsNothing) {
  settings.land = false;
  const std::uint32_t before = randomState();
  EXPECT_EQ(BuildTerrain(), 0);
  EXPECT_EQ(terrainMesh.vertexCount, 0);
  EXPECT_EQ(glowMesh.vertexCount, 0);
  EXPECT_EQ(objectMesh.vertexCount, 0);
  EXPECT_FALSE(renderer.lights[0].inUse);
  EXPECT_EQ(placementCount, 0);
  EXPECT_EQ(randomState(), before);
}

}  // namespace
