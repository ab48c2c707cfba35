// Mesh drawing against real Mesa: what reaches the rasteriser is read back
// through feedback mode, state through glGet.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "landscape/mesh_builder.h"
#include "landscape/terrain.h"
#include "math/random.h"
#include "render/mesh_draw.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "saver/settings.h"

#include "platform/headless/headless.h"
#include "render/gl.h"

namespace {

struct FedVertex {
  float x, y, z, r, g, b, a;
};
using Polygon = std::vector<FedVertex>;

constexpr int kSide = 64;
constexpr float kView = 11.0f;  // the orthographic box: -11..11 on every axis

class MeshDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    window = Headless_CreateGL(kSide, kSide, 32);
    ASSERT_NE(window, nullptr);
    glViewport(0, 0, kSide, kSide);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-kView, kView, -kView, kView, -kView, kView);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    for (LightRecord& light : renderer.lights) light = LightRecord{};
  }
  void TearDown() override {
    for (LightRecord& light : renderer.lights) light = LightRecord{};
    if (window) Headless_DestroyGL(window);
  }

  // Polygons that the drawing sends, in order, with their window positions
  // and colours.
  template <typename Draw>
  static std::vector<Polygon> Feedback(Draw draw) {
    static std::vector<float> buffer(200000);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int n = glRenderMode(GL_RENDER);
    std::vector<Polygon> polygons;
    for (int i = 0; i < n;) {
      const int token = static_cast<int>(buffer[i++]);
      if (token != GL_POLYGON_TOKEN) {
        ADD_FAILURE() << "unexpected token " << token;
        break;
      }
      const int count = static_cast<int>(buffer[i++]);
      Polygon p;
      for (int k = 0; k < count; ++k, i += 7)
        p.push_back(
            {buffer[i], buffer[i + 1], buffer[i + 2], buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]});
      polygons.push_back(p);
    }
    return polygons;
  }

  // The texture coordinates of every vertex sent, in order.
  template <typename Draw>
  static std::vector<std::pair<float, float>> FedTexCoords(Draw draw) {
    static std::vector<float> buffer(20000);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int n = glRenderMode(GL_RENDER);
    std::vector<std::pair<float, float>> coords;
    for (int i = 0; i < n;) {
      if (static_cast<int>(buffer[i++]) != GL_POLYGON_TOKEN) break;
      const int count = static_cast<int>(buffer[i++]);
      for (int k = 0; k < count; ++k, i += 11) coords.push_back({buffer[i + 7], buffer[i + 8]});
    }
    return coords;
  }

  // Back to the world x of a window position.
  static float WorldX(float windowX) { return (windowX / kSide * 2 - 1) * kView; }

  HWND window = nullptr;
};

// An 8 x 8 black texture over the test's own pixels, which it must not free.
struct BlankTexture {
  std::uint8_t pixels[8 * 8 * 4] = {};
  Texture texture;
  BlankTexture() {
    texture.pixels = pixels;
    texture.width = texture.height = 8;
    texture.loaded = true;
  }
  ~BlankTexture() { texture.pixels = nullptr; }
};

// A white point light in the given slot of the renderer's table.
void PutWhiteLight(int slot, Vec3 position) {
  LightRecord light;
  light.inUse = true;
  light.position = position;
  light.colour = {1, 1, 1, 1};
  renderer.lights[slot] = light;
}

// An unlit vertex whose red channel names it.
int Corner(Mesh& mesh, float x, float y, float z) {
  const float name = static_cast<float>(mesh.vertexCount + 1) / 16.0f;
  return AddVertex(mesh, Vec3{x, y, z}, Vec3{0, 0, 1}, 0, 0, Color4{name, 0, 0, 1});
}

TEST_F(MeshDraw, FlaggedTrianglesContinueOneStrip) {
  for (const bool firstFlagged : {false, true}) {
    Mesh mesh(100);
    SetSurfaceFlags(mesh, false, false, false);
    const float xs[] = {-4, -4, 0, 0, 4};
    const float ys[] = {-4, 4, -4, 4, -4};
    for (int i = 0; i < 5; ++i) Corner(mesh, xs[i], ys[i], -2);
    // Only the first index of a flagged triangle is sent; the others point at
    // vertices that must never show up.
    PushTriangle(mesh, 0, 1, 2);
    PushTriangle(mesh, 3, 98, 99);
    PushTriangle(mesh, 4, 97, 96);
    mesh.stripFlags[0] = firstFlagged;
    mesh.stripFlags[1] = mesh.stripFlags[2] = 1;

    const std::vector<Polygon> fed = Feedback([&] { DrawMeshStrips(Pose{}, Pose{}, mesh); });
    ASSERT_EQ(fed.size(), 3u);
    const float expectedX[3][3] = {{-4, -4, 0}, {-4, 0, 0}, {0, 0, 4}};
    for (int t = 0; t < 3; ++t) {
      ASSERT_EQ(fed[t].size(), 3u);
      std::vector<float> x;
      for (const FedVertex& v : fed[t]) x.push_back(std::round(WorldX(v.x)));
      std::sort(x.begin(), x.end());
      EXPECT_EQ(x, std::vector<float>(expectedX[t], expectedX[t] + 3)) << t;
      // One begin/end: the colour is sent with the strip's first vertex only.
      for (const FedVertex& v : fed[t]) EXPECT_FLOAT_EQ(v.r, 1.0f / 16) << t;
    }
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[12], 0.0f);
  }
}

// Every vertex of a textured strip or triangle carries its own texture coordinates.
TEST_F(MeshDraw, TexturedStripsSendEachVertexsCoordinates) {
  BlankTexture blank;
  Texture& texture = blank.texture;
  for (const bool strips : {true, false}) {
    Mesh mesh(100);
    SetSurfaceFlags(mesh, false, false, true);
    SetSurfaceTexture(mesh, &texture);
    const float xs[] = {-4, -4, 0, 0, 4};
    const float ys[] = {-4, 4, -4, 4, -4};
    for (int i = 0; i < 5; ++i) {
      const int k = Corner(mesh, xs[i], ys[i], -2);
      mesh.vertices[k].u = 0.125f * (i + 1);
      mesh.vertices[k].v = 0.5f + 0.0625f * i;
    }
    PushTriangle(mesh, 0, 1, 2);
    if (strips) {
      PushTriangle(mesh, 3, 98, 99);
      PushTriangle(mesh, 4, 97, 96);
      mesh.stripFlags[1] = mesh.stripFlags[2] = 1;
    } else {
      PushTriangle(mesh, 3, 2, 1);
      PushTriangle(mesh, 4, 3, 2);
    }
    const auto coords = FedTexCoords(
        [&] { strips ? DrawMeshStrips(Pose{}, Pose{}, mesh) : DrawMeshTriangles(Pose{}, Pose{}, mesh); });
    BindTexture(nullptr, false);
    // Feedback gives each triangle's corners; every one must be some vertex's own pair.
    ASSERT_EQ(coords.size(), 9u) << strips;
    std::vector<bool> seen(5, false);
    for (const auto& st : coords) {
      const int i = static_cast<int>(std::lround(st.first / 0.125f)) - 1;
      ASSERT_TRUE(i >= 0 && i < 5) << st.first << " " << strips;
      EXPECT_FLOAT_EQ(st.second, 0.5f + 0.0625f * i) << i << " " << strips;
      seen[i] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(5, true)) << strips;
  }
}

// Texturing and lighting follow the flags of each surface, on both paths;
// a textured surface draws with its own texture bound.
TEST_F(MeshDraw, TexturingAndLightingFollowTheSurface) {
  BlankTexture blank;
  Texture& texture = blank.texture;
  const struct { bool lit, textured; } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
  for (const bool strips : {true, false}) {
    for (const auto& c : cases) {
      Mesh mesh;
      SetSurfaceTexture(mesh, &texture);  // marks it textured, so the flags come after
      SetSurfaceFlags(mesh, c.lit, false, c.textured);
      Corner(mesh, -1, -1, -2);
      Corner(mesh, 1, -1, -2);
      Corner(mesh, 0, 1, -2);
      PushTriangle(mesh, 0, 1, 2);
      // The opposite state before, so that leaving it alone shows.
      c.textured ? glDisable(GL_TEXTURE_2D) : glEnable(GL_TEXTURE_2D);
      c.lit ? glDisable(GL_LIGHTING) : glEnable(GL_LIGHTING);
      glBindTexture(GL_TEXTURE_2D, 0);
      strips ? DrawMeshStrips(Pose{}, Pose{}, mesh) : DrawMeshTriangles(Pose{}, Pose{}, mesh);
      EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_TEXTURE_2D)), c.textured) << strips << c.lit;
      EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_LIGHTING)), c.lit) << strips << c.textured;
      GLint bound = -1;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
      if (c.textured) {
        EXPECT_EQ(static_cast<GLuint>(bound), texture.glName) << strips;
      }
    }
  }
  glDisable(GL_LIGHTING);
  BindTexture(nullptr, false);
}

// Two-sided lighting (strips only) follows the flag of each surface drawn.
TEST_F(MeshDraw, TwoSidedLightingFollowsTheSurface) {
  for (const bool twoSided : {true, false, true}) {
    Mesh mesh;
    SetSurfaceFlags(mesh, false, false, false);
    SetTwoSided(mesh, twoSided);
    Corner(mesh, -1, -1, -2);
    Corner(mesh, 1, -1, -2);
    Corner(mesh, 0, 1, -2);
    PushTriangle(mesh, 0, 1, 2);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSided ? 0 : 1);
    DrawMeshStrips(Pose{}, Pose{}, mesh);
    GLint value = -1;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &value);
    EXPECT_EQ(value != 0, twoSided);
  }
}

// The triangles path leaves the two-sided model and the fog colour as the
// strips before it set them, whatever its own surface says.
TEST_F(MeshDraw, TrianglesLeaveTwoSidedLightingAndFogColourAlone) {
  const Color4 savedBackground = renderer.background;
  renderer.background = {0.25f, 0.5f, 0.75f, 1};
  const struct { bool twoSided, blended; } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    Mesh mesh;
    SetSurfaceFlags(mesh, false, c.blended, false);
    SetTwoSided(mesh, c.twoSided);
    mesh.surfaces[0].blendMode = 1;
    Corner(mesh, -1, -1, -2);
    Corner(mesh, 1, -1, -2);
    Corner(mesh, 0, 1, -2);
    PushTriangle(mesh, 0, 1, 2);
    const GLfloat fogBefore[4] = {0.125f, 0.125f, 0.125f, 0.5f};
    glFogfv(GL_FOG_COLOR, fogBefore);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, c.twoSided ? 0 : 1);
    DrawMeshTriangles(Pose{}, Pose{}, mesh);
    GLint twoSided = -1;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(twoSided != 0, !c.twoSided);
    GLfloat fog[4];
    glGetFloatv(GL_FOG_COLOR, fog);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(fog[k], fogBefore[k]) << k;
  }
  renderer.background = savedBackground;
}

// Triangle by triangle, a triangle is drawn in its first vertex's colour, fogged.
TEST_F(MeshDraw, TrianglesTakeTheFirstVertexsColourAndFog) {
  Mesh mesh;
  SetSurfaceFlags(mesh, false, false, false);
  Corner(mesh, -1, -1, -2);
  Corner(mesh, 1, -1, -2);
  Corner(mesh, 0, 1, -2);
  PushTriangle(mesh, 1, 2, 0);
  glDisable(GL_FOG);
  const auto fed = Feedback([&] { DrawMeshTriangles(Pose{}, Pose{}, mesh); });
  ASSERT_EQ(fed.size(), 1u);
  for (const FedVertex& v : fed[0]) EXPECT_FLOAT_EQ(v.r, 2.0f / 16);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
}

// A triangle whose corners lie in different surfaces takes its first
// vertex's surface, on both paths.
TEST_F(MeshDraw, TheFirstVertexChoosesTheSurface) {
  Mesh mesh;
  for (int s = 0; s < 2; ++s) {
    SelectSurface(mesh, s);
    SetSurfaceFlags(mesh, false, false, false);
    SetSurfaceMaterial(mesh, Material(Color4{0.25f * (s + 1), 0, 0, 1}));
  }
  SelectSurface(mesh, 0);
  Corner(mesh, -1, -1, -2);
  Corner(mesh, 1, -1, -2);
  SelectSurface(mesh, 1);
  Corner(mesh, 0, 1, -2);
  PushTriangle(mesh, 2, 0, 1);
  for (const bool strips : {true, false}) {
    strips ? DrawMeshStrips(Pose{}, Pose{}, mesh) : DrawMeshTriangles(Pose{}, Pose{}, mesh);
    GLfloat diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], 0.5f) << strips;
  }
}

TEST_F(MeshDraw, SurfaceStateOnlyOnAChange) {
  const struct {
    std::vector<int> surfaces;
    unsigned applications;
  } cases[] = {{{0, 0}, 1}, {{0, 1, 0}, 3}, {{1, 1, 0, 0}, 2}};
  for (const auto& c : cases) {
    Mesh mesh;
    for (int s = 0; s < 2; ++s) {
      SelectSurface(mesh, s);
      SetSurfaceFlags(mesh, false, false, false);
      SetSurfaceMaterial(mesh, Material(Color4{0.25f * (s + 1), 0, 0, 1}));
    }
    for (int s : c.surfaces) {
      SelectSurface(mesh, s);
      const int a = Corner(mesh, -1, -1, -2);
      Corner(mesh, 1, -1, -2);
      Corner(mesh, 0, 1, -2);
      PushTriangle(mesh, a, a + 1, a + 2);
    }
    for (const bool strips : {true, false}) {
      const std::uint32_t before = meshStateChanges;
      const auto fed = Feedback([&] {
        // Each call starts afresh, so two calls apply it twice as often.
        for (int call = 0; call < 2; ++call)
          strips ? DrawMeshStrips(Pose{}, Pose{}, mesh) : DrawMeshTriangles(Pose{}, Pose{}, mesh);
      });
      EXPECT_EQ(fed.size(), 2 * c.surfaces.size());
      EXPECT_EQ(meshStateChanges - before, 2 * c.applications) << strips;
      GLfloat diffuse[4];
      glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
      EXPECT_FLOAT_EQ(diffuse[0], 0.25f * (c.surfaces.back() + 1));
    }
  }
}

TEST_F(MeshDraw, DistantMeshesOutsideTheViewConeAreSkipped) {
  const struct {
    Vec3 origin;
    bool drawn;
  } cases[] = {{{999, 0, 0}, true},
               {{1000, 0, 0}, true},
               {{1001, 0, 0}, false},
               {{0, 0, -5000}, true},
               {{0, 0, 5000}, false},
               {{0, 0, 0}, true},
               // Just inside and just outside the cone of cosine 0.894.
               {{5000 * std::sqrt(1 - 0.8945f * 0.8945f), 0, -5000 * 0.8945f}, true},
               {{0, 5000 * std::sqrt(1 - 0.8935f * 0.8935f), -5000 * 0.8935f}, false}};
  for (const auto& c : cases) {
    // The vertices lie in front of the camera whatever the origin, so only
    // the visibility test can keep them out.
    Mesh mesh;
    SetSurfaceFlags(mesh, false, false, false);
    const Vec3 o = c.origin;
    const int a = Corner(mesh, -1 - o.x, -1 - o.y, -2 - o.z);
    Corner(mesh, 1 - o.x, -1 - o.y, -2 - o.z);
    Corner(mesh, -o.x, 1 - o.y, -2 - o.z);
    PushTriangle(mesh, a, a + 1, a + 2);
    Pose object;
    object.position = o;
    EXPECT_EQ(Feedback([&] { DrawMeshStrips(object, Pose{}, mesh); }).size(), c.drawn ? 1u : 0u) << o.x << " " << o.z;
    EXPECT_EQ(Feedback([&] { DrawMeshTriangles(object, Pose{}, mesh); }).size(), c.drawn ? 1u : 0u)
        << o.x << " " << o.z;
  }
}

TEST_F(MeshDraw, TrianglesFarBehindTheViewerAreSkipped) {
  for (const float behind : {4.0f, 5.0f, 6.0f}) {
    Mesh mesh;
    SetSurfaceFlags(mesh, false, false, false);
    Corner(mesh, -1, -1, -2);
    Corner(mesh, 1, -1, -2);
    Corner(mesh, 0, 1, behind);
    PushTriangle(mesh, 0, 1, 2);
    Pose camera;
    camera.position = {0, 0, 0.5f};  // eye z = world z - 0.5, so move the mesh with it
    Pose object;
    object.position = {0, 0, 0.5f};
    EXPECT_EQ(Feedback([&] { DrawMeshTriangles(object, camera, mesh); }).size(), behind <= 5.0f ? 1u : 0u) << behind;
  }

  // A skipped triangle applies no surface state: between two triangles of
  // surface 0, one of surface 1 far behind leaves surface 0 applied once.
  Mesh mesh;
  for (int s = 0; s < 2; ++s) {
    SelectSurface(mesh, s);
    SetSurfaceFlags(mesh, false, false, false);
    SetSurfaceMaterial(mesh, Material(Color4{0.25f * (s + 1), 0, 0, 1}));
  }
  const float zs[] = {-2, 8, -2};
  for (int t = 0; t < 3; ++t) {
    SelectSurface(mesh, t == 1 ? 1 : 0);
    const int a = Corner(mesh, -1, -1, zs[t]);
    Corner(mesh, 1, -1, zs[t]);
    Corner(mesh, 0, 1, zs[t]);
    PushTriangle(mesh, a, a + 1, a + 2);
  }
  const std::uint32_t before = meshStateChanges;
  EXPECT_EQ(Feedback([&] { DrawMeshTriangles(Pose{}, Pose{}, mesh); }).size(), 2u);
  EXPECT_EQ(meshStateChanges - before, 1u);
  GLfloat diffuse[4];
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[0], 0.25f);
}

TEST_F(MeshDraw, BothWaysPlaceTheMeshAtItsPose) {
  Mesh mesh;
  SetSurfaceFlags(mesh, false, false, false);
  Corner(mesh, 0, 0, 0);
  Corner(mesh, 1, 0, 0);
  Corner(mesh, 0, 1, 0);
  mesh.vertices[1].normal = {1, 0, 0};
  mesh.vertices[2].normal = {0, 1, 0};
  PushTriangle(mesh, 0, 1, 2);
  Pose object;  // a quarter turn about y: local x points along world -z
  object.position = {3, 0, -2};
  object.right = {0, 0, -1};
  object.back = {1, 0, 0};
  Pose camera;
  camera.position = {0, 1, 4};
  // Eye coordinates of the local origin, x and y corners.
  const Vec3 expected[] = {{3, -1, -6}, {3, -1, -7}, {3, 0, -6}};
  for (const bool strips : {true, false}) {
    // The strips load their own model-view matrix, whichever mode was left.
    if (strips) glMatrixMode(GL_PROJECTION);
    const auto fed = Feedback(
        [&] { strips ? DrawMeshStrips(object, camera, mesh) : DrawMeshTriangles(object, camera, mesh); });
    ASSERT_EQ(fed.size(), 1u);
    std::vector<bool> seen(3, false);
    for (const FedVertex& v : fed[0]) {
      const Vec3 eye{WorldX(v.x), WorldX(v.y), -kView * (2 * v.z - 1)};
      for (int k = 0; k < 3; ++k)
        if (length(eye - expected[k]) < 1e-3f) seen[k] = true;
    }
    EXPECT_EQ(seen, std::vector<bool>(3, true)) << strips;
  }
  // The normals turn with the object: local x is world -z, local z world x,
  // local y stays up.
  const Vec3 eyeNormals[] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(mesh.vertices[k].eyeNormal.x, eyeNormals[k].x, 1e-6f) << k;
    EXPECT_NEAR(mesh.vertices[k].eyeNormal.y, eyeNormals[k].y, 1e-6f) << k;
    EXPECT_NEAR(mesh.vertices[k].eyeNormal.z, eyeNormals[k].z, 1e-6f) << k;
  }
}

// Lit vertices are shaded by their own normals, turned with the object: a
// half turn about y makes the local -z normal face the light in front of the
// camera and the local +z normal face away.
TEST_F(MeshDraw, LitVerticesAreShadedByTheirTurnedNormals) {
  PutWhiteLight(0, {0, 0, 10});
  Pose object;
  object.right = {-1, 0, 0};
  object.back = {0, 0, -1};
  const struct {
    float x, y, normalZ;
    bool bright;
  } corners[] = {{-1, -1, -1, true}, {1, -1, 1, false}, {0, 1, -1, true}};
  for (const bool strips : {true, false}) {
    Mesh mesh;
    SetSurfaceFlags(mesh, true, false, false);
    SetSurfaceMaterial(mesh, Material(Color4{1, 1, 1, 1}));
    for (const auto& c : corners) {
      const int k = AddVertex(mesh, Vec3{c.x, c.y, 2}, Vec3{0, 0, c.normalZ}, 0, 0, Color4{1, 1, 1, 1});
      ASSERT_EQ(k, static_cast<int>(&c - corners));
    }
    PushTriangle(mesh, 0, 1, 2);
    const auto fed = Feedback(
        [&] { strips ? DrawMeshStrips(object, Pose{}, mesh) : DrawMeshTriangles(object, Pose{}, mesh); });
    glDisable(GL_LIGHTING);
    ASSERT_EQ(fed.size(), 1u) << strips;
    ASSERT_EQ(fed[0].size(), 3u) << strips;
    for (const FedVertex& v : fed[0]) {
      // The half turn puts local x at world -x.
      const float x = -std::round(WorldX(v.x));
      const auto& c = x < -0.5f ? corners[0] : x > 0.5f ? corners[1] : corners[2];
      if (c.bright)
        EXPECT_GT(v.r, 0.9f) << strips << " " << x;
      else
        EXPECT_LT(v.r, 0.01f) << strips << " " << x;
    }
  }
}

TEST_F(MeshDraw, LightsArriveInEyeCoordinates) {
  PutWhiteLight(2, {1, 2, 3});
  Mesh mesh;
  Corner(mesh, 0, 0, -1);
  PushTriangle(mesh, 0, 0, 0);
  Pose camera;
  camera.position = {0, 0, 5};
  // The object's own place and turn do not move the light.
  Pose object;
  object.position = {3, 0, -2};
  object.right = {0, 0, -1};
  object.back = {1, 0, 0};
  for (const bool strips : {true, false}) {
    glDisable(GL_LIGHT2);
    strips ? DrawMeshStrips(object, camera, mesh) : DrawMeshTriangles(object, camera, mesh);
    GLfloat p[4];
    glGetLightfv(GL_LIGHT2, GL_POSITION, p);
    EXPECT_FLOAT_EQ(p[0], 1);
    EXPECT_FLOAT_EQ(p[1], 2);
    EXPECT_FLOAT_EQ(p[2], -2);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT2));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  }
}

TEST_F(MeshDraw, AdditiveSurfacesFadeToNothingInTheFog) {
  const Color4 savedBackground = renderer.background;
  renderer.background = {0.25f, 0.5f, 0.75f, 1};
  const struct {
    bool blended;
    int mode;
    float red;
  } cases[] = {{true, 1, 0.0f}, {true, 3, 0.25f}, {false, 1, 0.25f}};
  for (const auto& c : cases) {
    Mesh mesh;
    SetSurfaceFlags(mesh, false, c.blended, false);
    mesh.surfaces[0].blendMode = c.mode;
    Corner(mesh, 0, 0, -1);
    PushTriangle(mesh, 0, 0, 0);
    DrawMeshStrips(Pose{}, Pose{}, mesh);
    GLfloat fog[4];
    glGetFloatv(GL_FOG_COLOR, fog);
    EXPECT_FLOAT_EQ(fog[0], c.red) << c.mode;
    EXPECT_FLOAT_EQ(fog[3], c.red == 0 ? 0.0f : 1.0f) << c.mode;
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_EQ(static_cast<bool>(glIsEnabled(GL_BLEND)), c.blended);
  }
  renderer.background = savedBackground;
}

TEST_F(MeshDraw, BlendModes) {
  const struct {
    int mode;
    GLint source, destination;
  } cases[] = {{1, GL_ONE, GL_ONE},
               {2, GL_SRC_ALPHA, GL_ONE},
               {3, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
               {4, GL_SRC_COLOR, GL_ONE},
               {5, GL_ZERO, GL_SRC_ALPHA},
               {7, GL_ZERO, GL_SRC_ALPHA}};  // unknown: the previous function stays
  for (const auto& c : cases) {
    EXPECT_EQ(SetBlend(true, c.mode), 1);
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, c.source) << c.mode;
    EXPECT_EQ(destination, c.destination) << c.mode;
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
  }
  glDisable(GL_DEPTH_TEST);
  SetBlend(false, 1);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(MeshDraw, TheWholeTerrainIsSentAndFogged) {
  const Settings savedSettings = settings;
  const QualityProfile savedQuality = quality;
  settings.land = true;
  quality.terrainDetail = 20;
  seedRandom(5);
  const Mesh emptyTerrain(22000), emptyObject(10000);
  CopyTo(emptyTerrain, terrainMesh);
  CopyTo(emptyObject, objectMesh);
  ASSERT_EQ(BuildTerrain(), 1);
  GLfloat start = 0, end = 0;
  glGetFloatv(GL_FOG_START, &start);
  glGetFloatv(GL_FOG_END, &end);
  EXPECT_EQ(start, 30.0f);
  EXPECT_EQ(end, 53.333332f);

  Pose camera;  // above the terrain, looking straight down
  camera.position = {0, 5, 0};
  camera.up = {0, 0, -1};
  camera.back = {0, 1, 0};
  for (Mesh* mesh : {&terrainMesh, &glowMesh})
    EXPECT_EQ(Feedback([&] { DrawMeshStrips(landscapePose, camera, *mesh); }).size(), 722u);

  CopyTo(emptyTerrain, terrainMesh);
  CopyTo(emptyTerrain, glowMesh);
  CopyTo(emptyObject, objectMesh);
  for (LightRecord& light : renderer.lights) light = LightRecord{};
  settings = savedSettings;
  quality = savedQuality;
}

}  // namespace
