// The particle draw pass and the lens flare, seen through OpenGL's feedback
// mode and read-back pixels on the headless host.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/fireworks_fixture.h"
#include "fireworks/designer.h"
#include "fireworks/lens_flare.h"
#include "fireworks/particle_draw.h"
#include "fireworks/update.h"
#include "frame/camera.h"
#include "math/pose.h"
#include "platform/headless/headless.h"
#include "render/draw_switches.h"
#include "render/gl.h"
#include "render/texture.h"
#include "saver/settings.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

struct FbVertex {
  float x, y, z;
  float r, g, b, a;
  float s, t;
};
using FbPolygon = std::vector<FbVertex>;

std::vector<FbPolygon> feedback(const std::function<void()>& draw) {
  static std::vector<GLfloat> buffer(4 << 20);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint n = glRenderMode(GL_RENDER);
  EXPECT_GE(n, 0) << "feedback buffer overflow";
  std::vector<FbPolygon> out;
  for (GLint i = 0; i < n;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    if (token != GL_POLYGON_TOKEN) {
      ADD_FAILURE() << "unexpected feedback token " << token;
      break;
    }
    const int count = static_cast<int>(buffer[i++]);
    FbPolygon poly;
    for (int k = 0; k < count; ++k, i += 11) {
      const GLfloat* f = &buffer[i];
      poly.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
    }
    out.push_back(poly);
  }
  return out;
}

int vertexCount(const std::vector<FbPolygon>& polys) {
  int n = 0;
  for (const FbPolygon& p : polys) n += static_cast<int>(p.size());
  return n;
}

// Radial test images: bright centre, dark rim.
std::uint8_t glowPixels[64 * 64 * 4], bigGlowPixels[128 * 128 * 4], ringPixels[128 * 128 * 4];

void makeTexture(Texture& t, std::uint8_t* pixels, int size, bool ring) {
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
      float v = ring ? std::fmax(0.0f, 1.0f - std::fabs(d - 0.6f) * 4) : std::fmax(0.0f, 1.0f - d);
      std::uint8_t* p = pixels + 4 * (y * size + x);
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v * 255);
      p[3] = 255;
    }
  t.pixels = pixels;
  t.width = t.height = size;
  t.loaded = true;
  // Uploaded afresh into this suite's context: a name another test's
  // context gave it means nothing here.
  t.uploaded = false;
  t.glName = 0;
}

class FireworksDraw : public FireworksTest {
 protected:
  static void SetUpTestSuite() {
    glWindow = Headless_CreateGL(kWidth, kHeight, 32);
    contextOk = glWindow != nullptr;
    if (!contextOk) return;
    makeTexture(glowTexture, glowPixels, 64, false);
    makeTexture(bigGlowTexture, bigGlowPixels, 128, false);
    makeTexture(ringTexture, ringPixels, 128, true);
  }
  static void TearDownTestSuite() {
    // The images are the test's own: the textures must not free them.
    for (Texture* t : {&glowTexture, &bigGlowTexture, &ringTexture}) t->pixels = nullptr;
    Headless_DestroyGL(glWindow);
    glWindow = nullptr;
  }
  void SetUp() override {
    if (!contextOk) GTEST_SKIP() << "no OpenGL context";
    FireworksTest::SetUp();
    savedSettings = settings;
    savedQuality = quality;
    settings.land = false;
    quality.particleSizeScale = 0.5f;
    cameraPose = Pose{};
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-0.4, 0.4, -0.3, 0.3, 1, 400);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 30);
    // The flare tests read the squares in the table's order;
    // GroupedFlareSendsTheSameSquares covers the grouped order, and
    // SortedPassSendsTheSamePolygons the pass in runs of one state.
    drawShortcuts.groupFlares = false;
    drawShortcuts.sortByState = false;
  }
  void TearDown() override {
    if (!contextOk) return;
    particleImmediateMode = false;
    drawShortcuts = DrawShortcuts{};
    drawOmissions = DrawOmissions{};
    settings = savedSettings;
    quality = savedQuality;
    cameraPose = Pose{};
    FireworksTest::TearDown();
  }
  // The frame loop's view transform of the camera.
  static void loadView() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMultMatrixf(viewMatrix(cameraPose).m);
    glTranslatef(-cameraPose.position.x, -cameraPose.position.y, -cameraPose.position.z);
  }

  static bool contextOk;
  static HWND glWindow;
  Settings savedSettings;
  QualityProfile savedQuality;
};
bool FireworksDraw::contextOk = false;
HWND FireworksDraw::glWindow = nullptr;

const FbVertex* withTexCoord(const std::vector<FbPolygon>& polys, float s, float t, int from, int to) {
  for (int i = from; i < to && i < static_cast<int>(polys.size()); ++i)
    for (const FbVertex& v : polys[i])
      if (v.s == s && v.t == t) return &v;
  return nullptr;
}

// The width on the screen of flare element e, whose two triangles follow
// the flare's first polygon at index flareAt.
float ElementWidth(const std::vector<FbPolygon>& polys, int flareAt, int e) {
  float lo = 1e9f, hi = -1e9f;
  for (int t = 0; t < 2; ++t)
    for (const FbVertex& v : polys[flareAt + 2 * e + t]) lo = std::fmin(lo, v.x), hi = std::fmax(hi, v.x);
  return hi - lo;
}

enum Shape { kStreak, kYoungStreak, kDiamond };

TEST_F(FireworksDraw, EachKindOfParticleSendsItsStrips) {
  // A row names what sets it apart from a plain streak: a star's style,
  // moving across the view, size 1, half a second old, drawn in 6 triangles.
  struct Case {
    const char* name;
    bool isTrail = false, emitsTrail = false, twinkles = false, halo = false, fadingGlow = false;
    int childCountMin = 0;
    Vec3 velocity{4, 1, 0};
    float size = 1, age = 0.5f;
    int triangles = 6;  // as the immediate strips make them
    Shape shape = kStreak;
    bool flare = false;
  };
  const Case cases[] = {
      {.name = "streak"},
      // Coming closer too, so its glint is lit.
      {.name = "rocket's streak", .childCountMin = 1, .velocity = {4, 1, 1}},
      {.name = "twinkling diamond", .twinkles = true, .shape = kDiamond},
      {.name = "trail particle", .isTrail = true, .shape = kDiamond},
      {.name = "trail shedder, no glint", .emitsTrail = true, .triangles = 4, .shape = kDiamond},
      {.name = "moving at the camera", .velocity = {0, 0, 5}, .shape = kDiamond},
      {.name = "at rest", .velocity = {0, 0, 0}, .shape = kDiamond},
      {.name = "zero size streak", .size = 0},
      {.name = "zero size at rest", .velocity = {0, 0, 0}, .size = 0, .shape = kDiamond},
      // Younger than 0.1 s: the tail reaches as far behind as the head ahead.
      {.name = "young streak", .age = 0.05f, .shape = kYoungStreak},
      // Older than 1.1 s: the tail no longer grows with age.
      {.name = "old streak", .age = 1.5f},
      {.name = "haloed rocket",
       .emitsTrail = true,
       .halo = true,
       .childCountMin = 1,
       .velocity = {0, 2, 0},
       .triangles = 4 + 2,
       .shape = kDiamond,
       .flare = true},
      {.name = "haloed star", .halo = true, .velocity = {1, 2, 0}, .triangles = 6 + 2, .flare = true},
      {.name = "fading glow", .fadingGlow = true, .velocity = {1, 2, 0}, .flare = true},
  };
  // Every strip a kind builds, also those that add nothing (a glint across the view).
  drawShortcuts.skipInvisible = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleStyle style;
    style.emitsTrail = c.emitsTrail;
    style.twinkles = c.twinkles;
    style.halo = c.halo;
    style.fadingGlow = c.fadingGlow;
    style.childCountMin = c.childCountMin;
    style.size = c.size;
    style.birthColour = style.deathColour = {0.6f, 0.5f, 0.4f, 1};
    std::vector<FbPolygon> sent[2];
    for (int mode = 0; mode < 2; ++mode) {
      clearPool();
      // Far enough for the largest halo to fit the view: clipping would add vertices.
      Particle& p = addParticle(style, {0, 0, -100}, c.velocity, 2, c.age);
      p.isTrail = c.isTrail;
      p.trailTimer = 1e9f;
      particleImmediateMode = mode == 0;
      sent[mode] = feedback([] { UpdateAndDraw(0, cameraPose); });
    }
    const std::vector<FbPolygon>& polys = sent[0];
    // The flare: ten squares of two triangles each after the sprite.
    ASSERT_EQ(vertexCount(polys), 3 * c.triangles + (c.flare ? 60 : 0));
    for (const FbPolygon& poly : polys)
      for (const FbVertex& v : poly) ASSERT_TRUE(std::isfinite(v.x + v.y + v.z + v.r + v.g + v.b));

    // Batched arrays send exactly what immediate mode sends.
    ASSERT_EQ(sent[1].size(), polys.size());
    for (size_t i = 0; i < polys.size(); ++i) {
      ASSERT_EQ(sent[1][i].size(), polys[i].size());
      EXPECT_EQ(0, std::memcmp(sent[1][i].data(), polys[i].data(), polys[i].size() * sizeof(FbVertex)))
          << "polygon " << i;
    }

    // The main strip: a diamond is symmetric, a streak's tail is longer than its head.
    const FbVertex* head = withTexCoord(polys, 0, 0, 0, 2);
    const FbVertex* tail = withTexCoord(polys, 1, 1, 0, 2);
    ASSERT_TRUE(head && tail);
    const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    const float toHead = std::hypot(head->x - cx, head->y - cy);
    const float toTail = std::hypot(tail->x - cx, tail->y - cy);
    // The head reaches h = 0.707 s from the centre at depth 100: s is 0.5 x
    // size, for a fading glow 2 r times that, r the life ahead.
    const float h = 0.707f * 0.5f * c.size * (c.fadingGlow ? 2 * (2 - c.age) / 2 : 1.0f);
    EXPECT_NEAR(toHead, h / 100 / 0.4f * cx, 1e-3f * h + 1e-5f);
    // The core is the main strip's head and side at 0.3 and its head
    // mirrored; the glint, when there is one, the main strip's head mirrored.
    const FbVertex* coreHead = withTexCoord(polys, 0, 0, 2, 4);
    const FbVertex* coreTail = withTexCoord(polys, 1, 1, 2, 4);
    ASSERT_TRUE(coreHead && coreTail);
    const float tol = 1e-3f * toHead + 1e-5f;
    EXPECT_NEAR(coreHead->x - cx, 0.3f * (head->x - cx), tol);
    EXPECT_NEAR(coreHead->y - cy, 0.3f * (head->y - cy), tol);
    EXPECT_NEAR(coreTail->x - cx, -0.3f * (head->x - cx), tol);
    EXPECT_NEAR(coreTail->y - cy, -0.3f * (head->y - cy), tol);
    if (!c.emitsTrail) {
      const FbVertex* glintHead = withTexCoord(polys, 0, 0, 4, 6);
      const FbVertex* glintTail = withTexCoord(polys, 1, 1, 4, 6);
      ASSERT_TRUE(glintHead && glintTail);
      EXPECT_NEAR(glintHead->x - cx, head->x - cx, tol);
      EXPECT_NEAR(glintTail->x - cx, -(head->x - cx), tol);
      EXPECT_NEAR(glintTail->y - cy, -(head->y - cy), tol);
    }
    if (c.size == 0) {
      EXPECT_NEAR(toHead, 0, 1e-3f);
      EXPECT_NEAR(toTail, 0, 1e-3f);
    } else if (c.shape != kStreak) {
      EXPECT_NEAR(head->x - cx, cx - tail->x, 1e-3f);
      EXPECT_NEAR(head->y - cy, cy - tail->y, 1e-3f);
      // A diamond's head points up the screen, a streak's along the motion.
      if (c.shape == kDiamond) {
        EXPECT_NEAR(head->x, cx, 1e-3f);
      } else {
        EXPECT_GT(head->x - cx, 2 * (head->y - cy));
      }
    } else {
      // The tail reaches h (1 + 4.5 (1.2 + m) r k L) behind: r the life ahead,
      // k the age past 0.1 s, L the speed across the line of sight (the
      // camera looks along -z), m 1 for a rocket's style. All at the same
      // depth, so the screen keeps the ratio.
      const float r = (2 - c.age) / 2, k = std::fmin(c.age - 0.1f, 1.0f);
      const float m = c.childCountMin != 0 ? 1.0f : 0.0f;
      const float want = 1 + 4.5f * (1.2f + m) * r * k * std::hypot(c.velocity.x, c.velocity.y);
      EXPECT_NEAR(toTail / toHead, want, 1e-3f * want);
    }
  }
}

// The brightness of a twinkling particle: (sin(0.01 k) + 1) / 2 with
// k = (70 x index + trunc(3140 x age)) mod 628.
TEST_F(FireworksDraw, TwinkleFollowsIndexAndAge) {
  struct Case {
    int index;
    float age;
    int k;
  };
  const Case cases[] = {{0, 0, 0},      {1, 0, 70},        {9, 0, 2},          {0, 0.05f, 157},
                        {2, 0.1f, 454}, {0, 0.2999f, 313}, {12, 0.0251f, 290}, {0, 0.99f, 596}};
  ParticleStyle style;
  style.size = 1;
  style.twinkles = 1;
  SpriteFrame frame;
  frame.right = {1, 0, 0};
  frame.up = {0, 1, 0};
  frame.back = {0, 0, 1};
  frame.sizeScale = 1;
  for (const Case& c : cases) {
    Particle p;
    p.alive = 1;
    p.style = &style;
    p.life = 2;
    p.age = c.age;
    p.colour = {0.8f, 0.4f, 0.2f, 1};
    p.velocity = {0, 0, 1};  // coming closer: the glint is half the colour
    SpriteStrip strips[3];
    ParticleLook look;
    ASSERT_EQ(BuildParticleStrips(p, c.index, frame, strips, look), 3);
    const float want = (sineTable[c.k] + 1.0f) * 0.5f;
    EXPECT_FLOAT_EQ(look.colour.x, want * 0.8f) << "index " << c.index << " age " << c.age;
    EXPECT_FLOAT_EQ(look.colour.z, want * 0.2f) << "index " << c.index << " age " << c.age;
    EXPECT_FLOAT_EQ(strips[0].v[0].r, want * 0.8f) << "index " << c.index << " age " << c.age;
    EXPECT_FLOAT_EQ(strips[2].v[0].r, 0.5f * want * 0.8f) << "index " << c.index << " age " << c.age;
  }
}

// A halo is a strip G times the sprite in 0.2 x col, with a flare of scale
// 0.025 G in 0.1 x col; G and col grow for a rocket and for a trail shedder,
// and col fades over the last quarter of the life.
TEST_F(FireworksDraw, HaloAndItsFlareFollowTheStyle) {
  struct Case {
    const char* name;
    bool emitsTrail;
    int childCountMin;
    float age;
    float g, colourFactor;
  };
  const Case cases[] = {
      {"star", false, 0, 0.5f, 17.0f, 1.0f},
      {"rocket", false, 1, 0.5f, 17.0f * 1.3f, 2.0f},
      {"trail shedder", true, 0, 0.5f, 23.8f * 1.3f, 1.4f},
      {"rocket with a trail", true, 1, 0.5f, 23.8f * 1.3f * 1.3f, 2.0f * 1.4f},
      {"star near its end", false, 0, 1.75f, 17.0f, 0.5f},  // 4 x 0.25 / 2 of the life left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearPool();
    ParticleStyle style;
    style.halo = 1;
    style.emitsTrail = c.emitsTrail;
    style.childCountMin = c.childCountMin;
    style.size = 1;
    style.birthColour = style.deathColour = {0.2f, 0.15f, 0.1f, 1};
    // Coming closer, so the glint is lit too; far enough for the halo to fit.
    // The camera stands off the origin: the flare is drawn in eye
    // coordinates, and what follows it with the view again.
    cameraPose.position = {0, 0, 10};
    loadView();
    Particle& p = addParticle(style, {0, 0, -90}, {1, 2, 3}, 2, c.age);
    p.trailTimer = 1e9f;
    const std::vector<FbPolygon> polys = feedback([] { UpdateAndDraw(0, cameraPose); });
    ASSERT_GE(polys.size(), 22u + 4u);
    const FbVertex* head = withTexCoord(polys, 0, 0, 0, 1);
    const int haloAt = static_cast<int>(polys.size()) - 2;
    const FbVertex* haloHead = withTexCoord(polys, 0, 0, haloAt, haloAt + 2);
    ASSERT_TRUE(head && haloHead);
    const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
    EXPECT_NEAR(std::hypot(haloHead->x - cx, haloHead->y - cy) / std::hypot(head->x - cx, head->y - cy), c.g,
                1e-3f * c.g);
    // Its side is G times the sprite's side.
    const FbVertex* side = withTexCoord(polys, 1, 0, 0, 1);
    const FbVertex* haloSide = withTexCoord(polys, 1, 0, haloAt, haloAt + 2);
    ASSERT_TRUE(side && haloSide);
    const float sideTol = 1e-3f * c.g * std::hypot(side->x - cx, side->y - cy);
    EXPECT_NEAR(haloSide->x - cx, c.g * (side->x - cx), sideTol);
    EXPECT_NEAR(haloSide->y - cy, c.g * (side->y - cy), sideTol);
    const float col = c.colourFactor * head->r;
    EXPECT_NEAR(haloHead->r, 0.2f * col, 1e-6f);
    // The flare's ten squares come just before the halo strip; element 0 is
    // drawn in 0.5 k x its colour, element 3 is 0.4 x its scale wide at depth 1.5.
    const int flareAt = haloAt - 20;
    const float k = 20.0f / (1 + 100);
    EXPECT_NEAR(polys[flareAt][0].r, 0.5f * k * 0.1f * col, 1e-6f);
    EXPECT_NEAR(ElementWidth(polys, flareAt, 3), 0.025f * c.g * 0.4f / 1.5f / 0.8f * kWidth, 1e-2f);
  }
}

// A fading glow shrinks and darkens with the life left, r: size 2 r s and
// colour r col; its flare has scale 0.1 x that size and colour 0.5 x col.
TEST_F(FireworksDraw, FadingGlowAndItsFlareShrinkWithTheLifeLeft) {
  ParticleStyle style;
  style.fadingGlow = 1;
  style.size = 2;
  style.birthColour = style.deathColour = {0.6f, 0.5f, 0.4f, 1};
  for (float age : {0.5f, 1.0f}) {
    SCOPED_TRACE(age);
    clearPool();
    Particle& p = addParticle(style, {0, 0, -9}, {1, 0, 2}, 2, age);
    const std::vector<FbPolygon> polys = feedback([] { UpdateAndDraw(0, cameraPose); });
    const float r = (2 - age) / 2;
    const Particle& drawn = particlePool.particles[0];
    SpriteStrip strips[3];
    ParticleLook look;
    BuildParticleStrips(drawn, 0, CurrentSpriteFrame(cameraPose), strips, look);
    EXPECT_FLOAT_EQ(look.size, 2 * r * (0.5f * 2));
    EXPECT_FLOAT_EQ(look.colour.x, r * p.colour.r);
    ASSERT_GE(polys.size(), 20u);
    const int flareAt = static_cast<int>(polys.size()) - 20;
    // On the axis at depth 9, k = 2: element 0 in 0.5 x 2 x (0.5 x col).
    EXPECT_NEAR(polys[flareAt][0].r, 0.5f * look.colour.x, 1e-6f);
    EXPECT_NEAR(ElementWidth(polys, flareAt, 3), 0.1f * look.size * 0.4f / 1.5f / 0.8f * kWidth, 1e-2f);
  }
}

TEST_F(FireworksDraw, GlintOnlyForParticlesComingCloser) {
  ParticleStyle style;
  style.size = 1;
  style.birthColour = style.deathColour = {0.6f, 0.6f, 0.6f, 1};
  for (bool skip : {false, true})
    for (float vz : {3.0f, -3.0f}) {
      drawShortcuts.skipInvisible = skip;
      clearPool();
      addParticle(style, {0, 0, -10}, {2, 0, vz}, 2, 0.5f);
      const std::vector<FbPolygon> polys = feedback([] { UpdateAndDraw(0, cameraPose); });
      // Going away, the glint is black: skipping leaves it out.
      ASSERT_EQ(polys.size(), skip && vz < 0 ? 4u : 6u) << vz;
      if (polys.size() < 6) continue;
      // q = 0.5 x (back . velocity), times col; clamped to black going away.
      const float want = vz > 0 ? std::fmin(1.0f, 0.5f * vz * 0.6f) : 0.0f;
      EXPECT_NEAR(polys[4][0].r, want, 1e-6f) << vz;
    }
}

TEST_F(FireworksDraw, FlareShowsOnlyInsideTheView) {
  const Color4 colour(0.2f, 0.1f, 0.3f, 1);
  struct Case {
    Vec3 point;
    int elements;  // -1: some, cut by the screen's edge
  };
  const Case cases[] = {
      {{0, 0, 5}, 0},                                                // behind the camera
      {{0, 0, 0}, 0},                                                // the camera itself: no NaN, nothing drawn
      {{4, 0, -10}, 0},                                              // |sx| = 0.4 exactly
      {{0, -3, -10}, 0},                                             // |sy| = 0.3
      {{3.9f, 0, -10}, -1}, {{1, 0.5f, -10}, 10}, {{0, 0, -9}, 10},  // on the axis, k = 2
      {{0, 0, -39}, 10},                                             // k = 0.5
      {{0, 0, -4}, 10},                                              // nearer still: k stays 2
  };
  for (const Case& c : cases) {
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    // The squares are added unlit whatever the caller left on or off.
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    const std::vector<FbPolygon> polys = feedback(
        [&] { DrawLensFlare(c.point, cameraPose, 0.425f, &bigGlowTexture, &ringTexture, colour); });
    if (c.elements >= 0)
      ASSERT_EQ(vertexCount(polys), 6 * c.elements) << c.point.x << " " << c.point.z;
    else
      ASSERT_GT(polys.size(), 0u);
    if (c.elements == 0) {
      glDisable(GL_LIGHTING);
      continue;
    }
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));  // intended: only fog is restored
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    const float k = std::fmin(2.0f, 20 / (1 - c.point.z));
    EXPECT_NEAR(polys[0][0].r, 0.5f * k * colour.r, 1e-6f);
    EXPECT_NEAR(polys[0][0].g, 0.5f * k * colour.g, 1e-6f);
    EXPECT_NEAR(polys[0][0].b, 0.5f * k * colour.b, 1e-6f);
    if (c.point.x != 0 || c.point.y != 0) continue;
    // On the axis all ten squares are centred on the screen; element 3 is
    // 0.4 x 0.425 eye units wide at depth 1.5.
    for (int e = 0; e < 10; ++e) {
      float lo = 1e9f, hi = -1e9f;
      for (int t = 0; t < 2; ++t)
        for (const FbVertex& v : polys[2 * e + t]) lo = std::fmin(lo, v.x), hi = std::fmax(hi, v.x);
      EXPECT_NEAR((lo + hi) / 2, kWidth / 2.0f, 1e-3f);
      if (e == 3) {
        EXPECT_NEAR(hi - lo, 0.17f / 1.5f / 0.8f * kWidth, 1e-2f);
      }
    }
  }
}

// Grouped by texture, a flare sends the same squares in the same colour, the
// ring's (element 6) first and the glows' after in the table's order.
TEST_F(FireworksDraw, GroupedFlareSendsTheSameSquares) {
  const Vec3 point{1, 0.5f, -10};
  const Color4 colour(0.5f, 0.25f, 0.75f, 1);
  glLoadIdentity();
  const auto draw = [&] { DrawLensFlare(point, cameraPose, 0.425f, &bigGlowTexture, &ringTexture, colour); };
  const std::vector<FbPolygon> one = feedback(draw);
  drawShortcuts.groupFlares = true;
  const std::vector<FbPolygon> grouped = feedback(draw);
  ASSERT_EQ(one.size(), 20u);
  ASSERT_EQ(grouped.size(), one.size());
  std::vector<int> order = {6, 0, 1, 2, 3, 4, 5, 7, 8, 9};
  for (int k = 0; k < 10; ++k)
    for (int t = 0; t < 2; ++t) {
      const FbPolygon& a = grouped[2 * k + t];
      const FbPolygon& b = one[2 * order[k] + t];
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t v = 0; v < a.size(); ++v) {
        EXPECT_EQ(a[v].x, b[v].x) << "square " << k;
        EXPECT_EQ(a[v].y, b[v].y) << "square " << k;
        EXPECT_EQ(a[v].r, b[v].r) << "square " << k;
        EXPECT_EQ(a[v].s, b[v].s) << "square " << k;
        EXPECT_EQ(a[v].t, b[v].t) << "square " << k;
      }
    }
}

// The pass in runs of one state sends the same polygons as the pool's order,
// only in another order, and leaves the same state: the depth test off once
// a flare was drawn, on when none was, and the glow texture bound.
TEST_F(FireworksDraw, SortedPassSendsTheSamePolygons) {
  ParticleStyle star, halo, fading, both;
  for (ParticleStyle* s : {&star, &halo, &fading, &both}) {
    s->size = 1;
    s->birthColour = s->deathColour = {0.5f, 0.3f, 0.2f, 1};
  }
  halo.halo = both.halo = 1;
  fading.fadingGlow = both.fadingGlow = 1;
  struct Case {
    const char* name;
    bool flareShows;
  };
  for (const Case& c : {Case{"flares", true}, Case{"every flare out of view", false}}) {
    SCOPED_TRACE(c.name);
    clearPool();
    // In view the flares show; at x = 60 the points lie outside the flare's
    // frustum, while the halos still reach into the view.
    const float x = c.flareShows ? 1.0f : 60.0f;
    addParticle(star, {0, 0, -20}, {1, 0, 3}, 2, 0.5f);
    addParticle(halo, {x, 2, -100}, {1, 2, 3}, 2, 0.5f);  // the first flare
    addParticle(star, {-1, 1, -30}, {0, 1, 0}, 2, 0.5f);
    addParticle(fading, {x, -1, -40}, {0, 0, 1}, 2, 0.5f);
    addParticle(both, {-x, 1, -50}, {1, 1, 1}, 2, 0.5f);
    addParticle(star, {2, 0, -25}, {0, 0, -1}, 2, 0.5f);
    const auto pass = [](bool sorted) {
      drawShortcuts.sortByState = sorted;
      std::vector<FbPolygon> polys = feedback([] { UpdateAndDraw(0, cameraPose); });
      const bool depthTest = glIsEnabled(GL_DEPTH_TEST);
      GLint texture = 0;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
      EXPECT_EQ(texture, static_cast<GLint>(glowTexture.glName));
      std::vector<std::vector<float>> flat;
      for (const FbPolygon& p : polys) {
        std::vector<float> f;
        for (const FbVertex& v : p) f.insert(f.end(), {v.x, v.y, v.z, v.r, v.g, v.b, v.s, v.t});
        flat.push_back(f);
      }
      std::sort(flat.begin(), flat.end());
      return std::make_pair(flat, depthTest);
    };
    const auto inOrder = pass(false), sorted = pass(true);
    EXPECT_GT(inOrder.first.size(), c.flareShows ? 60u : 10u);
    EXPECT_TRUE(inOrder.first == sorted.first);
    EXPECT_EQ(inOrder.second, !c.flareShows);
    EXPECT_EQ(sorted.second, inOrder.second);
  }
}

// The flare's ten squares lie along the line through the screen centre at
// their factors, with their sizes; element 6 is the ring.
TEST_F(FireworksDraw, FlareElementsFollowTheTable) {
  const float f[10] = {0.5f, 0.25f, 0.75f, 1.0f, -0.25f, -0.5f, -0.87f, -1.25f, -1.5f, -1.75f};
  const float size[10] = {0.4f, 0.07f, 0.2f, 0.4f, 0.05f, 0.1f, 0.3f, 0.2f, 0.4f, 0.1f};
  const Vec3 point{1, 0.5f, -10};  // q.x / q.z = -0.1, q.y / q.z = -0.05
  const Color4 colour(0.5f, 0.5f, 0.5f, 1);
  glLoadIdentity();
  const std::vector<FbPolygon> polys = feedback(
      [&] { DrawLensFlare(point, cameraPose, 0.425f, &bigGlowTexture, &ringTexture, colour); });
  ASSERT_EQ(polys.size(), 20u);
  const float cx = kWidth / 2.0f, cy = kHeight / 2.0f;
  for (int e = 0; e < 10; ++e) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int t = 0; t < 2; ++t)
      for (const FbVertex& v : polys[2 * e + t]) {
        x0 = std::fmin(x0, v.x), x1 = std::fmax(x1, v.x);
        y0 = std::fmin(y0, v.y), y1 = std::fmax(y1, v.y);
      }
    // (f 1.5 sx, f 1.5 sy, -1.5) in eye coordinates, projected.
    EXPECT_NEAR((x0 + x1) / 2, cx + f[e] * -0.1f / 0.4f * cx, 1e-3f) << "element " << e;
    EXPECT_NEAR((y0 + y1) / 2, cy + f[e] * -0.05f / 0.3f * cy, 1e-3f) << "element " << e;
    EXPECT_NEAR(x1 - x0, 0.425f * size[e] / 1.5f / 0.8f * kWidth, 1e-3f) << "element " << e;
  }

  // Element 6, alone on the screen's right: dark at its centre, bright on
  // the ring's radius; a glow would be brightest at the centre.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBlendFunc(GL_ONE, GL_ONE);
  const Vec3 right{3.5f, 0, -10};  // sx = -0.35: element 6 at x = 0.87 x 0.35 / 0.4 of the half width
  DrawLensFlare(right, cameraPose, 0.425f, &bigGlowTexture, &ringTexture, colour);
  glFinish();
  const int x6 = static_cast<int>(cx + 0.87f * 0.35f / 0.4f * cx);
  const int ringPx = static_cast<int>(0.6f * 0.5f * 0.425f * 0.3f / 1.5f / 0.8f * kWidth);
  std::uint8_t centre[3], onRing[3];
  Headless_ReadPixels(x6, static_cast<int>(cy), 1, 1, centre);
  Headless_ReadPixels(x6 + ringPx, static_cast<int>(cy), 1, 1, onRing);
  EXPECT_LT(centre[0], 20);
  EXPECT_GT(onRing[0], 60);
}

// With the landscape off the particles are not fogged, whatever fog was on;
// they are drawn modulated by the texture and added with ONE, ONE.
TEST_F(FireworksDraw, DrawingStateWithoutLandscape) {
  BindTexture(&glowTexture);  // uploaded before, so the bind below sets nothing itself
  BindTexture(&ringTexture);  // not what the particles are drawn with
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  glEnable(GL_FOG);
  const GLfloat red[4] = {1, 0, 0, 1};
  glFogfv(GL_FOG_COLOR, red);
  glFogf(GL_FOG_START, 0);
  glFogf(GL_FOG_END, 1);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  ParticleStyle style, farStyle;
  style.size = 4;
  style.birthColour = style.deathColour = {0, 0.5f, 0, 1};
  // Behind the first and drawn after it, as large on the screen.
  farStyle.size = 8;
  farStyle.birthColour = farStyle.deathColour = {0, 0, 0.5f, 1};
  addParticle(style, {0, 0, -10}, {1, 0, 2}, 2, 0.5f);
  addParticle(farStyle, {0, 0, -20}, {1, 0, 2}, 2, 0.5f);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  UpdateAndDraw(0, cameraPose);
  glFinish();
  std::uint8_t centre[3];
  Headless_ReadPixels(kWidth / 2, kHeight / 2, 1, 1, centre);
  // Green only: neither the red fog nor the grey texture itself shows.
  EXPECT_EQ(centre[0], 0);
  EXPECT_GT(centre[1], 100);
  // The far particle adds its blue: the near one wrote no depth, and
  // blending added rather than replaced.
  EXPECT_GT(centre[2], 100);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<unsigned>(bound), glowTexture.glName);
  GLint mode = 0, src = 0, dst = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(mode, GL_MODULATE);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(dst, GL_ONE);
}

// The sprites take the glow image, a fading glow's sprite and a halo the big
// glow, and the particles after them the glow again. Solid images, blue for
// the glow and red for the big glow, tell them apart on the screen.
TEST_F(FireworksDraw, EachSpriteTakesItsImage) {
  static std::uint8_t blue[128 * 128 * 4], red[128 * 128 * 4];
  for (int k = 0; k < 128 * 128; ++k) {
    blue[4 * k + 2] = blue[4 * k + 3] = 255;
    red[4 * k] = red[4 * k + 3] = 255;
  }
  auto upload = [](Texture& t, const std::uint8_t* pixels) {
    BindTexture(&t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  };
  upload(glowTexture, blue);
  upload(bigGlowTexture, red);
  drawOmissions.flares = true;  // the strips alone

  ParticleStyle plain, fading, haloed;
  for (ParticleStyle* st : {&plain, &fading, &haloed}) st->birthColour = st->deathColour = {1, 1, 1, 1};
  plain.size = fading.size = 2;
  fading.fadingGlow = 1;
  haloed.size = 0.05f;  // a halo of a few pixels
  haloed.halo = 1;
  struct Spot {
    const ParticleStyle* style;
    float x;
    bool big;
  };
  const Spot spots[] = {{&plain, -3, false},
                        {&fading, -1.5f, true},
                        {&plain, 0, false},
                        {&haloed, 1.5f, true},
                        {&plain, 3, false}};
  for (const Spot& sp : spots) addParticle(*sp.style, {sp.x, 0, -10}, {0, 0, 0}, 2, 0.5f);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  UpdateAndDraw(0, cameraPose);
  glFinish();
  for (const Spot& sp : spots) {
    std::uint8_t px[3];
    Headless_ReadPixels(static_cast<int>(kWidth / 2 * (1 + sp.x / 10 / 0.4f)), kHeight / 2, 1, 1, px);
    EXPECT_EQ(px[0] > 0, sp.big) << "x " << sp.x;
    if (sp.style != &haloed) {  // its own tiny sprite may add some blue
      EXPECT_EQ(px[2] > 0, !sp.big) << "x " << sp.x;
    }
  }
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<unsigned>(bound), glowTexture.glName);
  upload(glowTexture, glowPixels);
  upload(bigGlowTexture, bigGlowPixels);
}

TEST_F(FireworksDraw, LeavesStateAndMovesLights) {
  ParticleStyle style;
  style.size = 1;
  style.birthColour = style.deathColour = {0.2f, 0.4f, 0.6f, 1};
  addParticle(style, {1, 2, -10}, {1, 0, 0}, 2, 0.5f);
  particlePool.particles[0].hasLight = 1;
  particlePool.lightBindings[3] = {true, AddLight(renderer, LightRecord{}), 0};
  settings.land = true;
  UpdateAndDraw(0.1f, cameraPose);
  const LightRecord& l = renderer.lights[particlePool.lightBindings[3].lightIndex];
  const Particle& lit = particlePool.particles[0];
  EXPECT_FLOAT_EQ(l.position.x, 1.1f);
  EXPECT_EQ(l.position.y, lit.position.y);
  EXPECT_EQ(l.position.z, lit.position.z);
  EXPECT_FLOAT_EQ(l.colour.r, 1.5f * lit.colour.r);
  EXPECT_FLOAT_EQ(l.colour.g, 1.5f * lit.colour.g);
  EXPECT_FLOAT_EQ(l.colour.b, 1.5f * lit.colour.b);
  GLboolean depthMask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  EXPECT_TRUE(depthMask);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));  // no flare was drawn
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  // The sprite arrays are switched off again.
  for (GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) EXPECT_FALSE(glIsEnabled(array));
  GLfloat fogEnd = 0;
  glGetFloatv(GL_FOG_END, &fogEnd);
  EXPECT_EQ(fogEnd, 60);
}

// A rocket bursts and dies in one pass: its flash, spawned last, is moved
// into the rocket's record and not updated before it is drawn and its light
// set. It must show in its own colour, not in that of the record's last user.
TEST_F(FireworksDraw, AFlashInTheFrameOfItsBurstHasItsBirthColour) {
  ParticleStyle star, flash, rocket;
  star.speedMin = star.speedMax = 2;
  star.lifeMin = star.lifeMax = 4;
  star.size = 1;
  star.birthColour = star.deathColour = {0.3f, 0.3f, 0.3f, 1};
  flash.speedMin = 2;
  flash.speedMax = 1.9f;
  flash.spreadMin = flash.spreadMax = kHalfPi;
  flash.fadingGlow = 1;
  flash.lifeMin = flash.lifeMax = 0.4f;
  flash.size = 3;
  flash.birthColour = flash.deathColour = {0.8f, 0.6f, 0.2f, 1};
  rocket.bursts = 1;
  rocket.childCountMin = 1;
  rocket.burstStyle = &star;
  rocket.extraStyle = &flash;
  rocket.birthColour = rocket.deathColour = {1, 1, 1, 1};
  rocket.size = 1;
  // The records the spawns take last held a particle of another colour.
  for (int i = 1; i <= 3; ++i) particlePool.particles[i].colour = {0.9f, 0.1f, 0.1f, 1};
  Particle& r = addParticle(rocket, {0, 0, -20}, {0, 1, 0}, 2.5f, 2.49f);
  r.fuse = 2.5f;
  r.childCount = 1;
  r.hasLight = 1;
  particlePool.lightBindings[0] = {true, AddLight(renderer, LightRecord{}), 0};

  const std::vector<FbPolygon> polys = feedback([] { UpdateAndDraw(0.02f, cameraPose); });
  ASSERT_EQ(particlePool.count, 3);  // the star, its companion and the flash
  const Particle& f = particlePool.particles[0];
  ASSERT_EQ(f.style, &flash);
  EXPECT_EQ(f.age, 0.0f);  // moved into the hole, not updated
  EXPECT_EQ(f.colour.r, 0.8f);
  EXPECT_EQ(f.colour.g, 0.6f);
  EXPECT_EQ(f.colour.b, 0.2f);
  // Its main strip comes first: the flash's colour at full life.
  ASSERT_FALSE(polys.empty());
  EXPECT_NEAR(polys[0][0].r, 0.8f, 1e-6f);
  EXPECT_NEAR(polys[0][0].g, 0.6f, 1e-6f);
  EXPECT_NEAR(polys[0][0].b, 0.2f, 1e-6f);
  // The rocket's light went to the flash and followed it through the move.
  ASSERT_TRUE(particlePool.lightBindings[0].inUse);
  EXPECT_EQ(particlePool.lightBindings[0].particleIndex, 0);
  EXPECT_EQ(LightsInUse(renderer), 1);
  const LightRecord& l = renderer.lights[particlePool.lightBindings[0].lightIndex];
  EXPECT_FLOAT_EQ(l.colour.r, 1.5f * 0.8f);
  EXPECT_FLOAT_EQ(l.colour.g, 1.5f * 0.6f);
  EXPECT_FLOAT_EQ(l.colour.b, 1.5f * 0.2f);
  EXPECT_EQ(l.position.z, -20.0f);
}

// A busy display drawn both ways gives the same pixels, bit for bit.
TEST_F(FireworksDraw, ArraysAndImmediateModeDrawTheSamePixels) {
  settings.gamma = 10;
  quality.shellComplexity = 3;
  quality.particleSizeScale = 0.10714286f * 1.2f;
  seedRandom(2718);
  for (int frame = 0; frame < 160; ++frame) {
    UpdateParticles(0.033f);
    if (frame % 8 == 0) {
      DesignShell();
      Launch(particlePool, shellRing.recipes[shellRing.index].rocket);
    }
  }
  ASSERT_GT(particlePool.count, 500);
  cameraPose.position = {0, 12, 35};
  lookAt(cameraPose, {0, 10, 0});

  static ParticlePool saved;
  std::memcpy(&saved, &particlePool, sizeof(ParticlePool));
  const std::uint32_t state = randomState();
  const int cursor = randomOffsetCursor;
  for (bool land : {false, true}) {
    settings.land = land;
    std::vector<std::uint8_t> pixels[2];
    for (int mode = 0; mode < 2; ++mode) {
      std::memcpy(&particlePool, &saved, sizeof(ParticlePool));
      seedRandom(state);
      randomOffsetCursor = cursor;
      particleImmediateMode = mode == 0;
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      loadView();
      UpdateAndDraw(0.033f, cameraPose);
      glFinish();
      pixels[mode].resize(kWidth * kHeight * 4);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels[mode].data());
    }
    int lit = 0;
    for (size_t i = 0; i < pixels[0].size(); i += 4) lit += pixels[0][i] + pixels[0][i + 1] > 0;
    EXPECT_GT(lit, kWidth * kHeight / 20) << "land " << land;
    EXPECT_TRUE(pixels[0] == pixels[1]) << "land " << land;
  }
}

// Skipping leaves out only sprites that cannot change a pixel. Each case is a
// particle at an edge of what shows: the picture with skipping must be the
// picture without it, and each case must show something or be meant not to.
TEST_F(FireworksDraw, SkippingKeepsEverySpriteThatShows) {
  struct Case {
    const char* name;
    Vec3 position, velocity;
    Color4 colour;
    bool land;
    bool lit;    // something shows
    int strips;  // sent with skipping, as feedback sees them; -1: cut by the view
  };
  // The view at depth 10 reaches 4 to either side and 3 up and down. The
  // streaks are 0.35 wide and reach 5 units behind their head.
  const Case cases[] = {
      {"streak, head beyond the right edge, tail in view",
       {4.6f, 0, -10},
       {8, 0, 0},
       {0.6f, 0.5f, 0.4f, 1},
       false,
       true,
       -1},
      {"streak, head below the view, tail in view",
       {0, -3.6f, -10},
       {0, -8, 0},
       {0.6f, 0.5f, 0.4f, 1},
       false,
       true,
       -1},
      {"streak wholly beyond the left edge", {-5.2f, 0, -10}, {0, 1, 0}, {0.6f, 0.5f, 0.4f, 1}, false, false, 0},
      {"diamond cut by the right edge", {4.1f, 0, -10}, {0, 0, 0}, {0.6f, 0.5f, 0.4f, 1}, false, true, -1},
      {"red only", {0, 0, -10}, {0, 0, 0}, {0.6f, 0, 0, 1}, false, true, 2},
      {"blue only", {0, 0, -10}, {0, 0, 0}, {0, 0, 0.6f, 1}, false, true, 2},
      {"black", {0, 0, -10}, {0, 0, 0}, {0, 0, 0, 1}, false, false, 0},
      {"coming closer: glint", {0, 0, -10}, {0, 0, 3}, {0.6f, 0.5f, 0.4f, 1}, false, true, 3},
      {"going away: no glint", {0, 0, -10}, {0, 0, -3}, {0.6f, 0.5f, 0.4f, 1}, false, true, 2},
      {"just short of the fog's end", {0, 0, -59}, {0, 0, 0}, {1, 1, 1, 1}, true, true, 2},
      {"beyond the fog's end", {0, 0, -61}, {0, 0, 0}, {1, 1, 1, 1}, true, false, 0},
      {"beyond the fog's end without fog", {0, 0, -61}, {0, 0, 0}, {1, 1, 1, 1}, false, true, 2},
      {"straddling the near plane", {0, 0, -1.1f}, {0, 0, 0}, {0.6f, 0.5f, 0.4f, 1}, false, true, -1},
      {"behind the camera", {0, 0, 3}, {0, 0, 0}, {0.6f, 0.5f, 0.4f, 1}, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleStyle style;
    style.size = 1;
    style.birthColour = style.deathColour = c.colour;
    settings.land = c.land;
    std::vector<std::uint8_t> pixels[2];
    for (int skip = 0; skip < 2; ++skip) {
      drawShortcuts.skipInvisible = skip == 1;
      clearPool();
      addParticle(style, c.position, c.velocity, 2, 0.5f);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glEnable(GL_FOG);  // as the landscape pass leaves it
      loadView();
      UpdateAndDraw(0, cameraPose);
      pixels[skip].resize(kWidth * kHeight * 4);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels[skip].data());
    }
    int lit = 0;
    for (size_t i = 0; i < pixels[0].size(); i += 4) lit += pixels[0][i] + pixels[0][i + 1] + pixels[0][i + 2] > 0;
    EXPECT_EQ(lit > 0, c.lit) << lit << " pixels lit";
    EXPECT_TRUE(pixels[0] == pixels[1]);
    // Feedback sees what survives the clipping: the strips left out for
    // their colour are missing there too.
    clearPool();
    addParticle(style, c.position, c.velocity, 2, 0.5f);
    glEnable(GL_FOG);
    loadView();
    const std::vector<FbPolygon> polys = feedback([] { UpdateAndDraw(0, cameraPose); });
    if (!c.lit) {
      EXPECT_EQ(polys.size(), 0u);
    } else if (c.strips >= 0) {
      EXPECT_EQ(static_cast<int>(polys.size()), 2 * c.strips);
    }
  }
}

}  // namespace
