#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "math/pose.h"
#include "math/random.h"
#include "math/vec.h"

namespace {

// The state whose next draw yields value (with the low 16 bits of the new
// state zero): the generator's step run backwards.
std::uint32_t StateBefore(int value) {
  const std::uint32_t next = static_cast<std::uint32_t>(value) << 16;
  // An odd number is its own inverse modulo 8, so the start is right in 3 low bits. Each step
  // doubles that: 6, 12, 24, then 48, so four steps already cover 32 bits and the fifth changes
  // nothing. Unsigned wraparound supplies the modulus.
  std::uint32_t inverse = 214013u;  // Newton's iteration for the inverse mod 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
  return (next - 2531011u) * inverse;
}

// The tolerance is absolute, so callers with larger coordinates or more rounding pass a wider one.
// A NaN component fails too.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-6f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Read while the program's globals are made, before any test draws: the
// generator starts from state 1 without being seeded.
const std::uint32_t stateBeforeAnyDraw = randomState();

TEST(MathRandom, SequenceFromTheInitialState) {
  EXPECT_EQ(stateBeforeAnyDraw, 1u);
  // Seeded again because other tests may have drawn first. From 1 the first step gives 214013 +
  // 2531011 = 2745024, whose bits above the low 16 are 41.
  seedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(randomInt(), value);
}

TEST(MathRandom, DivisorsAtTheEndsOfTheRange) {
  struct Case {
    int draw;
    float lo, hi;
    float range;  // randomRange(lo, hi) after this draw
    float unit;   // random01() after this draw
  } cases[] = {
      {32767, 0, 1, 1.0f, 32767.0f / 32768.0f},
      {0, 0, 1, 0.0f, 0.0f},
      {32767, 5, 2, 2.0f, 32767.0f / 32768.0f},  // lo > hi is allowed
      {16384, -1, 1, 16384.0f * 2.0f * 3.0518509e-5f - 1.0f, 0.5f},
  };
  for (const Case& c : cases) {
    seedRandom(StateBefore(c.draw));
    EXPECT_EQ(randomRange(c.lo, c.hi), c.range) << c.draw;
    seedRandom(StateBefore(c.draw));
    EXPECT_EQ(random01(), c.unit) << c.draw;
  }
}

// 0.4 * 32768 = 13107.2, so 13107 is the last draw that passes and 13108 the first that does not.
TEST(MathRandom, ProbabilityTestSwitchesAtTheRightDraw) {
  seedRandom(StateBefore(13107));
  EXPECT_TRUE(random01() < 0.4f);
  seedRandom(StateBefore(13108));
  EXPECT_FALSE(random01() < 0.4f);
}

TEST(MathConstants, OneUnitBelowTheNearestFloat) {
  // The float nearest to pi, about 3.1415927, lies above it; the next one down, about 3.1415925,
  // lies below.
  EXPECT_EQ(kPi, std::nextafter(static_cast<float>(M_PI), 0.0f));
  EXPECT_EQ(kHalfPi, std::nextafter(static_cast<float>(M_PI / 2), 0.0f));
  EXPECT_EQ(kTwoPi, std::nextafter(static_cast<float>(2 * M_PI), 0.0f));
}

TEST(MathVec, ScaleMultipliesEveryComponentInPlace) {
  Vec3 v{1, -2, 0.5f};
  v.scale(-3);
  EXPECT_EQ(v.x, -3.0f);
  EXPECT_EQ(v.y, 6.0f);
  EXPECT_EQ(v.z, -1.5f);
}

// A zero vector has no direction, so callers must rule it out themselves before normalizing.
TEST(MathVec, NormalizedZeroIsNotANumber) {
  const Vec3 n = normalized(Vec3{0, 0, 0});
  EXPECT_TRUE(std::isnan(n.x) && std::isnan(n.y) && std::isnan(n.z));
  ExpectNear(normalized(Vec3{3, 0, 4}), Vec3{0.6f, 0, 0.8f});
}

TEST(MathVec, RotateAboutAxis) {
  const Vec3 z{0, 0, 1};
  // Right-handed: a quarter turn about +z takes +x to +y.
  ExpectNear(rotateAboutAxis(Vec3{1, 0, 0}, z, kHalfPi), Vec3{0, 1, 0});
  ExpectNear(rotateAboutAxis(Vec3{2, 3, 5}, z, 0), Vec3{2, 3, 5}, 1e-5f);
  // The component along the axis stays, the radius stays.
  const Vec3 turned = rotateAboutAxis(Vec3{3, 4, 7}, z, 1.1f);
  EXPECT_NEAR(turned.z, 7, 1e-5f);
  EXPECT_NEAR(std::hypot(turned.x, turned.y), 5, 1e-5f);
  // On the axis (also the origin) there is nothing to turn.
  const Vec3 onAxis[] = {{0, 0, 4}, {0, 0, -2}, {0, 0, 0}};
  for (Vec3 p : onAxis) {
    const Vec3 r = rotateAboutAxis(p, z, 0.7f);
    // Compared exactly: a point on the axis must come back unchanged, with no rounding and no NaN
    // from its zero radius.
    EXPECT_EQ(r.x, p.x);
    EXPECT_EQ(r.y, p.y);
    EXPECT_EQ(r.z, p.z);
  }
}

TEST(MathMat4, SetAndTranspose) {
  Mat4 m;
  // Sixteen different values, so an element stored in the wrong place shows up. set fills m in
  // storage order.
  m.set(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const Mat4 t = transposed(m);
  const Mat4 back = transposed(t);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(t.m[4 * i + j], m.m[4 * j + i]);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(m.m[k], static_cast<float>(k));
    EXPECT_EQ(back.m[k], m.m[k]);
  }
}

TEST(MathPredicates, TriangleIndexTables) {
  struct Tri {
    int a, b, c, d, e, f, shared, notIn;
  } tris[] = {
      {1, 2, 3, 3, 2, 9, 2, 1}, {2, 5, 3, 3, 2, 9, 2, 5}, {2, 3, 7, 3, 2, 9, 2, 7},
      {1, 2, 3, 4, 5, 6, 0, 1}, {1, 2, 3, 3, 1, 2, 3, 3},
  };
  for (const Tri& t : tris) {
    EXPECT_EQ(countSharedWithTriangle(t.a, t.b, t.c, t.d, t.e, t.f), t.shared) << t.a << t.b << t.c;
    EXPECT_EQ(vertexNotInTriangle(t.a, t.b, t.c, t.d, t.e, t.f), t.notIn) << t.a << t.b << t.c;
  }
  struct Edge {
    int a, b, c, d, e, shared, notOn;
  } edges[] = {
      {4, 5, 6, 6, 4, 2, 5}, {4, 6, 5, 6, 4, 2, 5}, {5, 4, 6, 6, 4, 2, 5},
      {4, 5, 6, 7, 8, 0, 4}, {4, 4, 6, 4, 4, 2, 6},  // a degenerate edge counts each equality
  };
  for (const Edge& e : edges) {
    EXPECT_EQ(countSharedWithEdge(e.a, e.b, e.c, e.d, e.e), e.shared) << e.a << e.b << e.c;
    EXPECT_EQ(vertexNotOnEdge(e.a, e.b, e.c, e.d, e.e), e.notOn) << e.a << e.b << e.c;
  }
}

TEST(MathPose, DefaultViewMatrixIsIdentityAndViewMovesPoseToOrigin) {
  Pose pose;
  const Mat4 view = viewMatrix(pose);
  // Indices 0, 5, 10 and 15 are the diagonal.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(view.m[k], k % 5 == 0 ? 1.0f : 0.0f) << k;
  pose.position = {1, 2, 3};
  ExpectNear(worldToLocal(Vec3{1, 2, 3}, pose), Vec3{0, 0, 0});
}

// back points from the target to the pose, so the view looks along its negative. Right is up x
// back: for the second case (0,1,0) x (1,0,0) = (0,0,-1).
TEST(MathPose, LookAtTowardsTheOrigin) {
  struct Case {
    Vec3 from, back, up, right;
  } cases[] = {
      {{0, 0, 10}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
      {{10, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    Pose pose;
    pose.position = c.from;
    lookAt(pose, Vec3{0, 0, 0});
    ExpectNear(pose.back, c.back);
    ExpectNear(pose.up, c.up);
    ExpectNear(pose.right, c.right);
    ExpectNear(pose.position, c.from);
  }
}

TEST(MathPose, ViewMatrixRowsAreTheAxesAndTransformsInvert) {
  Pose pose;
  pose.position = {4, 5, -6};
  lookAt(pose, Vec3{1, -2, 3});
  const Mat4 view = viewMatrix(pose);
  // Column order: element [4 * column + row]; row 0 is right, 1 up, 2 back.
  const Vec3 axes[3] = {pose.right, pose.up, pose.back};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(view.m[0 + row], axes[row].x);
    EXPECT_EQ(view.m[4 + row], axes[row].y);
    EXPECT_EQ(view.m[8 + row], axes[row].z);
  }
  EXPECT_EQ(view.m[15], 1.0f);
  const Vec3 p{0.5f, -7, 2};
  ExpectNear(worldToLocal(localToWorld(p, pose), pose), p, 1e-5f);
  // right x up = back: the frame stays right-handed.
  ExpectNear(cross(pose.right, pose.up), pose.back);
}

TEST(MathOrbit, ClampAndWrap) {
  struct Case {
    Orbit in, out;
  } cases[] = {
      {{-3, 1, 1}, {0, 1, 1}},
      {{NAN, 1, 1}, {0, 1, 1}},
      {{5, 0, 1}, {5, 0.01f, 1}},
      {{5, NAN, 1}, {5, 0.01f, 1}},
      {{5, 3.2f, 1}, {5, 3.1315925f, 1}},
      {{5, 1, 6.5f}, {5, 1, 6.5f - kTwoPi}},
      {{5, 1, -0.5f}, {5, 1, -0.5f + kTwoPi}},
      {{5, 1, kTwoPi}, {5, 1, kTwoPi}},         // the end itself is kept
      {{5, 1, 20.0f}, {5, 1, 20.0f - kTwoPi}},  // one turn only
  };
  for (const Case& c : cases) {
    Orbit o = c.in;
    clampOrbit(o);
    EXPECT_EQ(o.radius, c.out.radius);
    EXPECT_EQ(o.polar, c.out.polar);
    EXPECT_EQ(o.azimuth, c.out.azimuth);
  }
}

// Polar is measured from +y and azimuth from +z towards +x. kHalfPi falls just short of a right
// angle, so the zeros are only approximate.
TEST(MathOrbit, Offset) {
  ExpectNear(orbitOffset(Orbit{10, kHalfPi, 0}), Vec3{0, 0, 10}, 1e-5f);
  ExpectNear(orbitOffset(Orbit{10, kHalfPi, kHalfPi}), Vec3{10, 0, 0}, 1e-5f);
  const Vec3 top = orbitOffset(Orbit{10, 0.01f, 0});
  EXPECT_NEAR(top.y, 10 * std::cos(0.01f), 1e-5f);
  EXPECT_NEAR(top.z, 10 * std::sin(0.01f), 1e-5f);
}

}  // namespace
