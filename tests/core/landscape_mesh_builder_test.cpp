#include <gtest/gtest.h>

#include <vector>

#include "landscape/mesh_builder.h"
#include "landscape_strips.h"

namespace {

void AddVertices(Mesh& mesh, int count) {
  for (int i = 0; i < count; ++i) AddVertex(mesh, Vec3{float(i), 0, 0}, Vec3{0, 1, 0}, 0, 0, Color4{1, 1, 1, 1});
}

Corners At(const Mesh& mesh, int j) {
  const MeshTriangle& t = mesh.triangles[j];
  return {t.first, t.second, t.third};
}

TEST(LandscapeMesh, CapacityIsClampedAndTheDefaultIsNot) {
  const struct {
    int requested, capacity;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {22000, 22000}, {100000, 100000}, {200000, 100000}};
  for (const auto& c : cases) {
    Mesh mesh(c.requested);
    EXPECT_EQ(mesh.capacity, c.capacity) << c.requested;
    EXPECT_EQ(mesh.stripFlags[mesh.capacity - 1], 0);
  }
  Mesh mesh;
  EXPECT_EQ(mesh.capacity, 1000);
  EXPECT_EQ(mesh.vertexCount, 0);
  EXPECT_EQ(mesh.triangleCount, 0);
  EXPECT_EQ(mesh.currentSurface, 0);
  EXPECT_EQ(mesh.cullRadius, 1000.0f);
  for (const MeshSurface& s : mesh.surfaces) {
    EXPECT_TRUE(s.lit);
    EXPECT_FALSE(s.blended || s.textured || s.twoSided);
    EXPECT_EQ(s.blendMode, 1);
  }
}

TEST(LandscapeMesh, FullArraysAnswerTheLastIndexAndAddNothing) {
  Mesh mesh(2);
  EXPECT_EQ(AddVertex(mesh, {}, {}, 0, 0, {}), 0);
  EXPECT_EQ(AddVertex(mesh, {}, {}, 0, 0, {}), 1);
  EXPECT_EQ(AddVertex(mesh, Vec3{7, 7, 7}, {}, 0, 0, {}), 1);
  EXPECT_EQ(mesh.vertexCount, 2);
  EXPECT_EQ(mesh.vertices[1].position.x, 0.0f);

  EXPECT_EQ(PushTriangle(mesh, 0, 1, 0), 0);
  EXPECT_EQ(AddTriangle(mesh, 1, 0, 1), 1);
  EXPECT_EQ(AddTriangle(mesh, 5, 6, 7), 1);
  EXPECT_EQ(PushTriangle(mesh, 5, 6, 7), 1);
  EXPECT_EQ(mesh.triangleCount, 2);
  EXPECT_EQ(At(mesh, 1), (Corners{1, 0, 1}));
}

TEST(LandscapeMesh, VerticesJoinTheCurrentSurface) {
  Mesh mesh;
  AddVertex(mesh, Vec3{1, 2, 3}, Vec3{0, 0, 1}, 0.25f, 0.5f, Color4{0.1f, 0.2f, 0.3f, 0.4f});
  SelectSurface(mesh, 1);
  AddVertex(mesh, Vec3{1, 2, 3}, Vec3{0, 0, 1}, 0, 0, {});
  const MeshVertex& v = mesh.vertices[0];
  EXPECT_EQ(v.used, 1);
  EXPECT_EQ(v.surface, 0);
  EXPECT_EQ(v.position.z, 3.0f);
  EXPECT_EQ(v.normal.z, 1.0f);
  EXPECT_EQ(v.u, 0.25f);
  EXPECT_EQ(v.v, 0.5f);
  EXPECT_EQ(v.colour.a, 0.4f);
  EXPECT_EQ(mesh.vertices[1].surface, 1);
  // There are eight surfaces; any other index would write outside them.
  EXPECT_EQ(SelectSurface(mesh, 8), 0);
  EXPECT_EQ(SelectSurface(mesh, -1), 0);
  EXPECT_EQ(mesh.currentSurface, 1);
}

// Two unrelated strip starts ahead, so strip detection is live.
class LandscapeStrip : public ::testing::Test {
 protected:
  void SetUp() override {
    AddVertices(mesh, 16);
    AddTriangle(mesh, 10, 11, 12);
    AddTriangle(mesh, 13, 14, 15);
  }
  Mesh mesh;
};

TEST_F(LandscapeStrip, ConsecutiveTrianglesBecomeOneStrip) {
  const struct {
    Corners given, stored;
    int flag;
  } steps[] = {{{1, 2, 3}, {1, 2, 3}, 0},
               {{2, 3, 4}, {4, 2, 3}, 1},
               {{3, 4, 5}, {5, 3, 4}, 1},
               {{4, 5, 6}, {6, 4, 5}, 1}};
  for (const auto& s : steps) {
    const int j = AddTriangle(mesh, s.given[0], s.given[1], s.given[2]);
    EXPECT_EQ(At(mesh, j), s.stored) << j;
    EXPECT_EQ(mesh.stripFlags[j], s.flag) << j;
  }
  // Sent as the strip 1..6, exactly the four given triangles come out.
  const std::vector<Corners> drawn = DrawnTriangles(mesh);
  ASSERT_EQ(drawn.size(), 6u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(drawn[2 + i], Sorted(1 + i, 2 + i, 3 + i));
}

TEST_F(LandscapeStrip, TheNewVertexLeadsTheOtherTwoInTheirGivenOrder) {
  AddTriangle(mesh, 1, 2, 3);
  const struct {
    Corners given, stored;
  } cases[] = {{{4, 3, 2}, {4, 3, 2}}, {{3, 4, 2}, {4, 3, 2}}, {{2, 3, 4}, {4, 2, 3}}};
  for (const auto& c : cases) {
    mesh.triangleCount = 3;  // back to just after the start (1, 2, 3)
    const int j = AddTriangle(mesh, c.given[0], c.given[1], c.given[2]);
    EXPECT_EQ(At(mesh, j), c.stored);
    EXPECT_EQ(mesh.stripFlags[j], 1);
  }
}

TEST_F(LandscapeStrip, TrianglesOffTheOpenEdgeStartNewStrips) {
  AddTriangle(mesh, 1, 2, 3);
  // Shares two vertices of the start, but one of them is its first vertex;
  // or shares only one vertex of the start's open edge (2, 3).
  int j = 0;
  for (const Corners& t : {Corners{1, 3, 4}, Corners{3, 4, 5}}) {
    mesh.triangleCount = 3;  // back to just after the start (1, 2, 3)
    j = AddTriangle(mesh, t[0], t[1], t[2]);
    EXPECT_EQ(At(mesh, j), t);
    EXPECT_EQ(mesh.stripFlags[j], 0) << t[0] << t[1] << t[2];
  }

  // After a continuation the open edge is (4, 3): (2, 3, 5) holds only one of
  // it, though it shares two vertices with the strip's start triangle.
  AddTriangle(mesh, 1, 2, 3);
  AddTriangle(mesh, 2, 3, 4);
  j = AddTriangle(mesh, 2, 3, 5);
  EXPECT_EQ(mesh.stripFlags[j], 0);
  // Two continuations deep, the open edge is the last two firsts.
  AddTriangle(mesh, 3, 5, 6);
  AddTriangle(mesh, 5, 6, 7);
  j = AddTriangle(mesh, 6, 5, 8);  // holds 6 and 5, but the edge is (7, 6)
  EXPECT_EQ(mesh.stripFlags[j], 0);
}

TEST(LandscapeMesh, TheFirstTwoTrianglesAlwaysStartStrips) {
  Mesh mesh;
  AddVertices(mesh, 4);
  AddTriangle(mesh, 0, 1, 2);
  AddTriangle(mesh, 1, 2, 3);
  EXPECT_EQ(CountStrips(mesh), 2);
  EXPECT_EQ(At(mesh, 1), (Corners{1, 2, 3}));
}

TEST(LandscapeMesh, StripsDrawExactlyTheTrianglesAdded) {
  // A grid in the terrain's order: every triangle added must come out of the
  // strips once, whatever the builder reorders.
  Mesh mesh;
  const int n = 7;
  AddVertices(mesh, n * n);
  std::vector<Corners> added;
  auto add = [&](int a, int b, int c) {
    AddTriangle(mesh, a, b, c);
    added.push_back(Sorted(a, b, c));
  };
  for (int c = 0; c + 1 < n; ++c)
    for (int r = 0; r + 1 < n; ++r) {
      add(c * n + r, (c + 1) * n + r, c * n + r + 1);
      add(c * n + r + 1, (c + 1) * n + r, (c + 1) * n + r + 1);
    }
  EXPECT_EQ(DrawnTriangles(mesh), added);
  EXPECT_EQ(CountStrips(mesh), n + 1);
}

TEST(LandscapeMesh, SortGroupsBySurfaceStablyWithTheFlags) {
  Mesh mesh;
  for (int s : {1, 0, 1, 0}) {
    SelectSurface(mesh, s);
    AddVertices(mesh, 3);
  }
  // The other two corners lie in the next group, of the other surface: only
  // the first vertex decides a triangle's surface.
  for (int k = 0; k < 4; ++k) {
    const int next = 3 * ((k + 1) % 4);
    PushTriangle(mesh, 3 * k, next + 1, next + 2);
  }
  mesh.stripFlags[1] = 1;
  SortBySurface(mesh);
  const int expected[] = {1, 3, 0, 2};  // the 2nd, 4th, 1st and 3rd
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(mesh.triangles[j].first, 3 * expected[j]) << j;
    EXPECT_EQ(mesh.stripFlags[j], expected[j] == 1 ? 1 : 0) << j;
  }
}

TEST(LandscapeMesh, SortRefusesMoreThanTenThousandTriangles) {
  // Triangles alternate between surface 1 (vertex 0) and surface 0 (vertex 1).
  const struct {
    int triangles;
    bool sorted;
  } cases[] = {{10000, true}, {10001, false}};
  for (const auto& c : cases) {
    Mesh mesh(10001);
    SelectSurface(mesh, 1);
    AddVertex(mesh, {}, {}, 0, 0, {});
    SelectSurface(mesh, 0);
    AddVertex(mesh, {}, {}, 0, 0, {});
    for (int j = 0; j < c.triangles; ++j) PushTriangle(mesh, j % 2, 0, 0);
    EXPECT_EQ(SortBySurface(mesh), 1);
    EXPECT_EQ(mesh.triangles[0].first, c.sorted ? 1 : 0) << c.triangles;
    EXPECT_EQ(mesh.triangles[1].first, 1) << c.triangles;
  }
}

TEST(LandscapeMesh, CopyTakesTheSourceCapacityAndOwnArrays) {
  Texture texture;
  Mesh source(50);
  AddVertices(source, 5);
  AddTriangle(source, 0, 1, 2);
  AddTriangle(source, 1, 2, 3);
  AddTriangle(source, 2, 3, 4);
  SelectSurface(source, 1);
  SetSurfaceTexture(source, &texture);
  source.cullRadius = 12.0f;

  Mesh copy(3);
  CopyTo(source, copy);
  EXPECT_EQ(copy.capacity, 50);
  EXPECT_EQ(copy.vertexCount, 5);
  EXPECT_EQ(copy.triangleCount, 3);
  EXPECT_EQ(copy.currentSurface, 1);
  EXPECT_EQ(copy.cullRadius, 12.0f);
  EXPECT_EQ(copy.surfaces[1].texture, &texture);
  EXPECT_TRUE(copy.surfaces[1].textured);
  EXPECT_EQ(copy.vertices[4].position.x, 4.0f);
  EXPECT_EQ(At(copy, 2), At(source, 2));
  EXPECT_EQ(copy.stripFlags[2], 1);
  copy.stripFlags[2] = 0;
  copy.vertices[0].position.x = 99;
  EXPECT_EQ(source.stripFlags[2], 1);
  EXPECT_EQ(source.vertices[0].position.x, 0.0f);

  CopyTo(source, source);  // must not release what it copies from
  EXPECT_EQ(source.vertices[4].position.x, 4.0f);
}

TEST(LandscapeMesh, MovesAndScalesOnlyTheCurrentSurface) {
  Mesh mesh;
  AddVertex(mesh, Vec3{1, 2, 3}, Vec3{0, 1, 0}, 0, 0, {});
  SelectSurface(mesh, 1);
  AddVertex(mesh, Vec3{1, 2, 3}, Vec3{0, 1, 0}, 0, 0, {});
  TranslateSurface(mesh, 1, -1, 2);
  ScaleSurface(mesh, 2, 3, 0.5f);
  const Vec3 moved = mesh.vertices[1].position;
  EXPECT_EQ(moved.x, 4.0f);
  EXPECT_EQ(moved.y, 3.0f);
  EXPECT_EQ(moved.z, 2.5f);
  EXPECT_EQ(mesh.vertices[1].normal.y, 1.0f);
  EXPECT_EQ(mesh.vertices[0].position.x, 1.0f);
  EXPECT_EQ(mesh.vertices[0].position.z, 3.0f);
}

TEST(LandscapeMesh, SurfaceSettingsChangeOnlyTheCurrentSurface) {
  Mesh mesh;
  Texture texture;
  SelectSurface(mesh, 2);
  SetSurfaceFlags(mesh, false, true, false);
  SetTwoSided(mesh, true);
  SetSurfaceTexture(mesh, &texture);
  Material m(Color4{0.5f, 0.25f, 1, 1});
  m.shininess = 7;
  SetSurfaceMaterial(mesh, m);
  const MeshSurface& s = mesh.surfaces[2];
  EXPECT_FALSE(s.lit);
  EXPECT_TRUE(s.blended && s.textured && s.twoSided);
  EXPECT_EQ(s.texture, &texture);
  EXPECT_EQ(s.material.diffuse.g, 0.25f);
  EXPECT_EQ(s.material.shininess, 7.0f);
  EXPECT_TRUE(mesh.surfaces[1].lit);
  EXPECT_EQ(mesh.surfaces[1].texture, nullptr);
}

}  // namespace
