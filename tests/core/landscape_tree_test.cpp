#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fireworks/directions.h"
#include "landscape/mesh_builder.h"
#include "landscape/tree.h"
#include "landscape_strips.h"
#include "math/random.h"

namespace {

// Compares each component by absolute difference. A failure is reported at the lines in here, not
// at the caller, which is why some loops add a SCOPED_TRACE.
void ExpectNear(Vec3 v, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, expected.x, tolerance);
  EXPECT_NEAR(v.y, expected.y, tolerance);
  EXPECT_NEAR(v.z, expected.z, tolerance);
}

const Color4 kWhite{1, 1, 1, 1};

// An open tube of n sides has 2(n + 1) vertices and 2n triangles, here 10 and 8. Vertices
// alternate between the base ring (even, v = 1) and the tip ring (odd, v = 0). The seam point is
// stored twice so that u can be 0 at one copy and 1 at the other.
TEST(LandscapeTube, OpenSquareTubeAlongY) {
  Mesh mesh;
  EXPECT_EQ(AddTube(mesh, Vec3{0, 0, 0}, Vec3{0, 1, 0}, 4, 1.0f, false, kWhite), 1);
  ASSERT_EQ(mesh.vertexCount, 10);
  ASSERT_EQ(mesh.triangleCount, 8);
  const MeshVertex* v = mesh.vertices;
  ExpectNear(v[0].position, {1, 0, 0});
  ExpectNear(v[0].normal, {1, 0, 0});
  EXPECT_EQ(v[0].u, 0.0f);
  EXPECT_EQ(v[0].v, 1.0f);
  ExpectNear(v[1].position, {1, 1, 0});
  EXPECT_EQ(v[1].v, 0.0f);
  ExpectNear(v[2].position, {0, 0, -1});
  ExpectNear(v[8].position, {1, 0, 0});  // the seam repeats the first point
  EXPECT_NEAR(v[8].u, 1.0f, 1e-6f);
  EXPECT_EQ(mesh.triangles[0].first, 1);
  EXPECT_EQ(mesh.triangles[0].second, 0);
  EXPECT_EQ(mesh.triangles[0].third, 3);
  std::vector<Corners> expected;
  // Side i is a quad split in two: side 3 gives (7, 6, 9) and (6, 8, 9), ending on the seam's
  // second copy.
  for (int i = 0; i < 4; ++i) {
    expected.push_back(Sorted(2 * i + 1, 2 * i, 2 * i + 3));
    expected.push_back(Sorted(2 * i, 2 * i + 2, 2 * i + 3));
  }
  EXPECT_EQ(DrawnTriangles(mesh), expected);

  // Past a mesh's first two triangles a tube is a single strip.
  const int strips = CountStrips(mesh);
  // The second tube shares no vertex with the first, so its first triangle has to start a strip
  // and the other seven continue it.
  AddTube(mesh, {}, Vec3{0, 1, 0}, 4, 1.0f, false, kWhite);
  EXPECT_EQ(mesh.triangleCount, 16);
  EXPECT_EQ(CountStrips(mesh), strips + 1);
}

TEST(LandscapeTube, FrameAlongX) {
  Mesh mesh;
  AddTube(mesh, Vec3{1, 2, 3}, Vec3{1, 0, 0}, 4, 1.0f, false, kWhite);
  ExpectNear(mesh.vertices[0].position, {1, 1, 3});  // base + e1, e1 = (0, -1, 0)
  ExpectNear(mesh.vertices[2].position, {1, 2, 2});  // base + e2, e2 = (0, 0, -1)
  ExpectNear(mesh.vertices[1].position, {2, 1, 3});
}

TEST(LandscapeTube, SidesAndCaps) {
  const struct {
    int sides;
    bool capped;
    int result, vertices, triangles;
  } cases[] = {{2, false, 0, 0, 0},
               {3, true, 1, 14, 8},
               {4, false, 1, 10, 8},
               {50, false, 1, 82, 80},
               {40, true, 1, 162, 156}};
  for (const auto& c : cases) {
    Mesh mesh;
    EXPECT_EQ(AddTube(mesh, {}, Vec3{0, 2, 0}, c.sides, -0.5f, c.capped, kWhite), c.result);
    EXPECT_EQ(mesh.vertexCount, c.vertices) << c.sides;
    EXPECT_EQ(mesh.triangleCount, c.triangles) << c.sides;
    // A negative radius is taken as its size: the ring lies along its normals.
    if (c.result) {
      ExpectNear(mesh.vertices[0].position, 0.5f * mesh.vertices[0].normal);
      // The ring closes on its first point, also when the sides were cut to 40.
      const int n = std::min(c.sides, 40);
      ExpectNear(mesh.vertices[2 * n].position, mesh.vertices[0].position);
      EXPECT_NEAR(mesh.vertices[2 * n].u, 1.0f, 1e-5f);
    }
  }
  Mesh mesh;
  AddTube(mesh, {}, Vec3{0, 2, 0}, 3, 1.0f, true, kWhite);
  for (int i = 8; i < 14; ++i) {
    const bool top = (i - 8) % 2 == 1;
    ExpectNear(mesh.vertices[i].normal, top ? Vec3{0, 1, 0} : Vec3{0, -1, 0});
    EXPECT_EQ(mesh.vertices[i].position.y, top ? 2.0f : 0.0f);
  }
  // The caps' angle runs on from the ring's: after n + 1 ring points it
  // starts a step past the first, at ring point 1.
  const double step = 6.283185 / 3;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const MeshVertex& cap = mesh.vertices[8 + 2 * i];
    ExpectNear(cap.position, mesh.vertices[2 * ((i + 1) % 3)].position);
    EXPECT_NEAR(cap.u, (std::cos((4 + i) * step) + 1) * 0.5, 1e-5);
    EXPECT_NEAR(cap.v, (std::sin((4 + i) * step) + 1) * 0.5, 1e-5);
    EXPECT_EQ(mesh.vertices[9 + 2 * i].v, cap.v);
  }
  EXPECT_EQ(mesh.triangles[6].first, 9);  // top cap: top cap vertices 0, 1, 2
  EXPECT_EQ(mesh.triangles[6].third, 13);
  EXPECT_EQ(mesh.triangles[7].first, 8);
}

TEST(LandscapeTube, AxisAlongZStillHasAFrame) {
  Mesh mesh;
  AddTube(mesh, {}, Vec3{0, 0, 3}, 4, 1.0f, false, kWhite);
  for (int i = 0; i < mesh.vertexCount; ++i) {
    EXPECT_FALSE(std::isnan(mesh.vertices[i].position.x));
    // The distance from the z axis must equal the radius for both rings, whichever directions the
    // frame picked.
    EXPECT_NEAR(std::hypot(mesh.vertices[i].position.x, mesh.vertices[i].position.y), 1.0f, 1e-6f);
  }
  // An axis of zero length has no direction to build a ring around and is refused.
  EXPECT_EQ(AddTube(mesh, {}, Vec3{0, 0, 0}, 4, 1.0f, false, kWhite), 0);
}

// A full mesh answers the last vertex for every further vertex; the shapes'
// triangles must then refer to that one, never past the stored vertices.
TEST(LandscapeTube, FullMeshTrianglesReferToStoredVertices) {
  // The capacities run out at different stages. An open tube needs 10 vertices, so 1 and 5 fill up
  // within the first ring pairs and 12 and 15 in the second tube. A capped one needs 18, so 12 and
  // 15 fill up among the first tube's caps.
  for (int capacity : {1, 5, 12, 15}) {
    for (bool capped : {false, true}) {
      Mesh mesh(capacity);
      AddTube(mesh, {}, Vec3{0, 1, 0}, 4, 1.0f, capped, kWhite);
      AddTube(mesh, {}, Vec3{0, 1, 0}, 4, 1.0f, capped, kWhite);
      ASSERT_EQ(mesh.vertexCount, capacity);
      for (int j = 0; j < mesh.triangleCount; ++j)
        for (int k : {mesh.triangles[j].first, mesh.triangles[j].second, mesh.triangles[j].third})
          EXPECT_LT(k, capacity) << capacity << (capped ? " capped, " : " open, ") << j;
    }
  }
}

TEST(LandscapeLeaf, RhombusAlongItsDirection) {
  Mesh mesh;
  EXPECT_EQ(AddLeaf(mesh, Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, 1.0f), 1);
  ASSERT_EQ(mesh.vertexCount, 4);
  const Vec3 expected[] = {{0, 0, 0}, {0.5f, 0, 0.2f}, {0.5f, 0, -0.2f}, {1, 0, 0}};
  const float uv[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    ExpectNear(mesh.vertices[i].position, expected[i]);
    EXPECT_EQ(mesh.vertices[i].u, uv[i][0]) << i;
    EXPECT_EQ(mesh.vertices[i].v, uv[i][1]) << i;
    ExpectNear(mesh.vertices[i].normal, {0, 1, 0});
    EXPECT_EQ(mesh.vertices[i].colour.g, 1.0f);
  }
  EXPECT_EQ(mesh.vertices[3].u, 1.0f);
  EXPECT_EQ(mesh.vertices[2].v, 1.0f);
  ASSERT_EQ(mesh.triangleCount, 2);
  EXPECT_EQ(Sorted(mesh.triangles[0].first, mesh.triangles[0].second, mesh.triangles[0].third), Sorted(0, 1, 2));
  EXPECT_EQ(mesh.triangles[1].first, 2);
  EXPECT_EQ(mesh.triangles[1].second, 1);
  EXPECT_EQ(mesh.triangles[1].third, 3);

  // The normal is passed on as given, not normalised.
  AddLeaf(mesh, Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 2}, 2.0f);
  ExpectNear(mesh.vertices[4].normal, {0, 0, 2});
  ExpectNear(mesh.vertices[5].position, {1, -0.4f, 0});
}

// With the normal parallel to the direction their cross product is zero and gives no width axis.
// Whichever axis replaces it must be perpendicular to the leaf and keep the full width of 0.4.
TEST(LandscapeLeaf, NormalAlongTheDirectionStillGivesARhombus) {
  Mesh mesh;
  AddLeaf(mesh, {}, Vec3{0, 1, 0}, Vec3{0, 1, 0}, 1.0f);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::isnan(mesh.vertices[i].position.x)) << i;
  const Vec3 across = mesh.vertices[1].position - mesh.vertices[2].position;
  EXPECT_NEAR(length(across), 0.4f, 1e-6f);
  EXPECT_NEAR(dot(across, Vec3{0, 1, 0}), 0.0f, 1e-6f);
}

// Counts the branch itself and everything below it through both links.
int CountBranches(const Branch& b) {
  int n = 1;
  if (b.continuation) n += CountBranches(*b.continuation);
  if (b.sideBranch) n += CountBranches(*b.sideBranch);
  return n;
}

int Deepest(const Branch& b) {
  int d = b.depth;
  if (b.continuation) d = std::max(d, Deepest(*b.continuation));
  if (b.sideBranch) d = std::max(d, Deepest(*b.sideBranch));
  return d;
}

// Follows continuations only, so side branches are left out; a null start gives 0.
int ChainLength(const Branch* b) {
  int n = 0;
  for (; b; b = b->continuation) ++n;
  return n;
}

// The root stands 3 high. Its continuation is 0.8 as long and leans 15 degrees towards +z: 2.4 *
// cos 15 = 2.318 and 2.4 * sin 15 = 0.621, so its tip is at (0, 5.318, 0.621). The side branch is
// half the root's length and leans 30 degrees the other way.
TEST(LandscapeTree, PlantedShape) {
  Branch root;
  PlantTree(root, 3.0f);
  ASSERT_NE(root.continuation, nullptr);
  ASSERT_NE(root.sideBranch, nullptr);
  const Branch& next = *root.continuation;
  ExpectNear(next.base, {0, 3, 0});
  ExpectNear(next.tip, {0, 5.318f, 0.621f}, 1e-3f);
  ExpectNear(next.side, {0, 0.259f, -0.966f}, 1e-3f);
  EXPECT_EQ(next.depth, 1);
  const Branch& fork = *root.sideBranch;
  EXPECT_NEAR(length(fork.tip - fork.base), 1.5f, 1e-5f);
  EXPECT_LT(fork.tip.z, 0.0f);
  EXPECT_NEAR(std::atan2(-fork.tip.z + fork.base.z, fork.tip.y - fork.base.y), 0.5235987f, 1e-5f);

  // The three chains add up to the whole tree, 20 + 17 + 16 = 53, so no branch but the root and
  // its continuation forks. Length ends the chains, not depth: at 0.8 a step the twentieth segment
  // is only 3 * 0.8^19, about 0.043, long.
  EXPECT_EQ(CountBranches(root), 53);
  EXPECT_EQ(ChainLength(&root), 20);
  EXPECT_EQ(ChainLength(root.sideBranch), 17);
  EXPECT_EQ(ChainLength(next.sideBranch), 16);
  EXPECT_EQ(next.continuation->sideBranch, nullptr);
  EXPECT_EQ(Deepest(root), 19);
  FreeBranches(root);
  EXPECT_EQ(root.continuation, nullptr);
  EXPECT_EQ(root.sideBranch, nullptr);
}

TEST(LandscapeTree, BranchesBelowDepthTwentyOneGrow) {
  const struct { int depth, chain; } cases[] = {{20, 2}, {21, 1}};
  for (const auto& c : cases) {
    Branch branch;
    branch.tip = {0, 1, 0};
    branch.side = {1, 0, 0};
    branch.depth = c.depth;
    GrowBranch(branch);
    EXPECT_EQ(ChainLength(&branch), c.chain) << c.depth;
    FreeBranches(branch);
  }
}

TEST(LandscapeTree, ShortRootStaysAlone) {
  Branch root;
  PlantTree(root, 0.04f);
  EXPECT_EQ(root.continuation, nullptr);
  EXPECT_EQ(root.sideBranch, nullptr);
  Mesh mesh;
  EmitBranch(root, mesh);
  // Ten vertices for the four-sided open tube, then four for the leaf. The leaf goes to surface 1,
  // and EmitBranch has to select surface 0 again or the next tube would join the leaves.
  EXPECT_EQ(mesh.vertexCount, 14);  // one tube and one leaf
  EXPECT_EQ(mesh.vertices[13].surface, 1);
  EXPECT_EQ(mesh.currentSurface, 0);
}

TEST(LandscapeTree, BuiltTree) {
  seedRandom(1234);
  Mesh mesh(10000);
  EXPECT_EQ(BuildTree(mesh), 1);
  EXPECT_EQ(mesh.vertexCount, 734);
  EXPECT_EQ(mesh.triangleCount, 526);
  int bark = 0;
  float top = 0, lowest = 1;
  for (int k = 0; k < mesh.vertexCount; ++k) {
    const MeshVertex& v = mesh.vertices[k];
    bark += v.surface == 0;
    if (v.surface == 0) lowest = std::min(lowest, v.position.y);
    top = std::max(top, v.position.y);
  }
  EXPECT_EQ(bark, 530);
  EXPECT_EQ(lowest, 0.0f);
  EXPECT_NEAR(top, 4.4f, 0.1f);
  // Bark first, then leaves.
  for (int j = 0; j < mesh.triangleCount; ++j)
    EXPECT_EQ(mesh.vertices[mesh.triangles[j].first].surface, j < 424 ? 0 : 1) << j;

  // Each tube's radius is 0.2 sqrt(length): the main chain's first three
  // tubes, 3.0, 2.4 and 1.92 long, with opposite ring points 2 radii apart.
  const struct {
    int first;
    float length;
  } tubes[] = {{0, 3.0f}, {10, 2.4f}, {20, 1.92f}};
  for (const auto& t : tubes) {
    const Vec3 across = mesh.vertices[t.first].position - mesh.vertices[t.first + 4].position;
    EXPECT_NEAR(length(across), 2 * 0.3f * 0.2f * std::sqrt(t.length), 1e-5f) << t.first;
  }

  const MeshSurface& barkSurface = mesh.surfaces[0];
  const MeshSurface& leaves = mesh.surfaces[1];
  EXPECT_TRUE(barkSurface.lit && leaves.lit);
  EXPECT_FALSE(barkSurface.blended || barkSurface.textured || barkSurface.twoSided);
  EXPECT_FALSE(leaves.blended || leaves.textured);
  EXPECT_TRUE(leaves.twoSided);
  const struct {
    const Material& material;
    Color4 diffuse;
  } materials[] = {{barkSurface.material, {0.6f, 0.37f, 0.35f, 1.0f}}, {leaves.material, {0.3f, 1.0f, 0.3f, 1.0f}}};
  for (const auto& m : materials) {
    const Material& g = m.material;
    const float got[] = {g.diffuse.r,  g.diffuse.g,  g.diffuse.b,  g.diffuse.a, g.specular.r,
                         g.specular.g, g.specular.b, g.specular.a, g.shininess, g.ambientFactor};
    const float want[] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a, 0, 0, 0, 0, 1.0f, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], want[i]) << i;
  }
  EXPECT_EQ(mesh.currentSurface, 1);

  // The leaves come in the order of the walk, each branch's continuation
  // before its side branch: first the main chain's (from its third branch,
  // at the root's continuation's tip), then those of the continuation's side
  // chain, then those of the root's side chain (from the root's tip). Each
  // takes the next random direction as its normal.
  seedRandom(1234);
  std::vector<Vec3> normals;
  for (int i = 0; i < 51; ++i) normals.push_back(randomDirection());
  std::vector<int> leafStarts;
  for (int k = 0; k < mesh.vertexCount; k += mesh.vertices[k].surface == 1 ? 4 : 1)
    if (mesh.vertices[k].surface == 1) leafStarts.push_back(k);
  ASSERT_EQ(leafStarts.size(), 51u);
  for (int k : leafStarts) {  // 1.5 long and 0.6 wide, scaled by 0.3
    EXPECT_NEAR(length(mesh.vertices[k + 3].position - mesh.vertices[k].position), 0.45f, 1e-5f) << k;
    EXPECT_NEAR(length(mesh.vertices[k + 1].position - mesh.vertices[k + 2].position), 0.18f, 1e-5f) << k;
  }
  const struct {
    int leaf;
    Vec3 base;  // before the scaling by 0.3
  } walk[] = {{0, {0, 5.318f, 0.621f}}, {18, {0, 5.318f, 0.621f}}, {34, {0, 3, 0}}};
  for (const auto& l : walk) {
    SCOPED_TRACE(l.leaf);
    const MeshVertex& v = mesh.vertices[leafStarts[l.leaf]];
    ExpectNear(v.position, 0.3f * l.base, 1e-3f);
    EXPECT_EQ(v.normal.x, normals[l.leaf].x);
    EXPECT_EQ(v.normal.y, normals[l.leaf].y);
    EXPECT_EQ(v.normal.z, normals[l.leaf].z);
  }

  // Two draws for each of the 51 leaf normals, and nothing else.
  seedRandom(1234);
  Mesh again(10000);
  BuildTree(again);
  const std::uint32_t afterTree = randomState();
  seedRandom(1234);
  for (int i = 0; i < 102; ++i) randomInt();
  EXPECT_EQ(afterTree, randomState());

  // Another seed changes only the leaves' normals and, with them, the
  // direction of their width.
  seedRandom(99);
  Mesh other(10000);
  BuildTree(other);
  int differentNormals = 0, leafCorner = 0;
  for (int k = 0; k < mesh.vertexCount; ++k) {
    const MeshVertex& a = mesh.vertices[k];
    const MeshVertex& b = other.vertices[k];
    const bool leafTipOrBase = a.surface == 1 && leafCorner++ % 4 % 3 == 0;
    if (a.surface == 0 || leafTipOrBase) {
      EXPECT_EQ(a.position.x, b.position.x) << k;
      EXPECT_EQ(a.position.z, b.position.z) << k;
    }
    if (a.surface == 0) {
      EXPECT_EQ(a.normal.x, b.normal.x);
    }
    differentNormals += a.normal.x != b.normal.x;
  }
  EXPECT_GT(differentNormals, 100);
}

}  // namespace
