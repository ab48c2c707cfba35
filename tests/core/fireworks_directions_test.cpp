#include <cmath>

#include "fireworks/directions.h"
#include "fireworks_fixture.h"

namespace {

constexpr float k32767 = 3.0518509e-5f;
float uniformOf(int r, float lo, float hi) { return lo + static_cast<float>(r) * k32767 * (hi - lo); }

TEST(FireworksDirections, ConeCasesWithKnownResults) {
  seedRandom(7);
  Vec3 v = coneDirection({0, 1, 0}, 2, 2, 0, 0);
  EXPECT_FLOAT_EQ(v.x, 0);
  EXPECT_FLOAT_EQ(v.y, 2);
  EXPECT_FLOAT_EQ(v.z, 0);

  // Along x the band collapses onto the axis: (cos phi, 0, 0), phi the second draw.
  for (int i = 0; i < 50; ++i) {
    const std::uint32_t s = randomState();
    const int r2 = peekDraw(nextState(s));
    v = coneDirection({3, 0, 0}, 1, 1, 0.2f, 2.5f);
    EXPECT_NEAR(v.x, std::cos(uniformOf(r2, 0.2f, 2.5f)), 1e-6f);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 0);
  }
  // Both angles pi: against the direction.
  for (int i = 0; i < 50; ++i) {
    v = coneDirection({0.3f, -0.5f, 0.8f}, 1, 1, kPi, kPi);
    const Vec3 n = normalized(Vec3{0.3f, -0.5f, 0.8f});
    EXPECT_NEAR(dot(v, n), -1.0f, 1e-5f);
  }
}

// Rising straight up, P0 = (0, 0, -1) turned right-handed about +y by theta
// is (-sin theta, 0, -cos theta): the result is s (-sin theta sin phi,
// cos phi, -cos theta sin phi) for the three draws s, phi, theta.
TEST(FireworksDirections, ConeFollowsItsThreeDraws) {
  seedRandom(2026);
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t s0 = randomState();
    const int r1 = peekDraw(s0), r2 = peekDraw(nextState(s0)), r3 = peekDraw(nextState(nextState(s0)));
    const Vec3 v = coneDirection({0, 3, 0}, 0.5f, 4, 0.1f, 3.0f);
    const float s = uniformOf(r1, 0.5f, 4), phi = uniformOf(r2, 0.1f, 3.0f), theta = uniformOf(r3, 0, 6.283185f);
    EXPECT_NEAR(v.x, -s * std::sin(theta) * std::sin(phi), 2e-5f);
    EXPECT_NEAR(v.y, s * std::cos(phi), 2e-5f);
    EXPECT_NEAR(v.z, -s * std::cos(theta) * std::sin(phi), 2e-5f);
  }
  // Leaning towards x the band narrows: |P0| is sqrt(N.y^2 + N.z^2), and
  // the result s sqrt(cos^2 phi + |P0|^2 sin^2 phi) long.
  for (int i = 0; i < 100; ++i) {
    const int r2 = peekDraw(nextState(randomState()));
    const Vec3 d{2, 1, -1};
    const Vec3 v = coneDirection(d, 2, 2, 0.1f, 3.0f);
    const float phi = uniformOf(r2, 0.1f, 3.0f);
    const float p0 = std::sqrt(2.0f / 6.0f);
    EXPECT_NEAR(length(v), 2 * std::hypot(std::cos(phi), p0 * std::sin(phi)), 2e-5f);
    EXPECT_NEAR(dot(v, normalized(d)), 2 * std::cos(phi), 2e-5f);
  }
}

TEST(FireworksDirections, RightAngleBandLiesInPlaneWithDrawnSpeed) {
  seedRandom(99);
  for (int i = 0; i < 200; ++i) {
    const int speedDraw = peekDraw(randomState());
    const Vec3 v = coneDirection({0, 5, 0}, 1, 3, kHalfPi, kHalfPi);
    EXPECT_NEAR(v.y, 0, 1e-5f);
    EXPECT_NEAR(length(v), uniformOf(speedDraw, 1, 3), 1e-5f);
  }
}

TEST(FireworksDirections, DrawsThreeTimesInOrderSpeedDeviationTurn) {
  seedRandom(4242);
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t s0 = randomState();
    const int r1 = peekDraw(s0), r2 = peekDraw(nextState(s0));
    const Vec3 v = coneDirection({0, 1, 0}, 0.5f, 4, 0.1f, 3.0f);
    EXPECT_EQ(drawsBetween(s0, randomState()), 3);
    EXPECT_NEAR(length(v), uniformOf(r1, 0.5f, 4), 1e-5f);
    EXPECT_NEAR(std::acos(std::fmin(1.0f, v.y / length(v))), uniformOf(r2, 0.1f, 3.0f), 2e-3f);
  }
  // Single-valued ranges still draw.
  const std::uint32_t s0 = randomState();
  coneDirection({0, 1, 0}, 1, 1, 0, 0);
  EXPECT_EQ(drawsBetween(s0, randomState()), 3);
}

TEST(FireworksDirections, ParentAtRestOpensAboutUpWithoutNaN) {
  for (std::uint32_t seed : {1u, 77u, 31337u}) {
    seedRandom(seed);
    const Vec3 atRest = coneDirection({0, 0, 0}, 0.5f, 2, 0.2f, 1.0f);
    const std::uint32_t after = randomState();
    seedRandom(seed);
    const Vec3 up = coneDirection({0, 1, 0}, 0.5f, 2, 0.2f, 1.0f);
    EXPECT_TRUE(finite(atRest));
    EXPECT_EQ(atRest.x, up.x);
    EXPECT_EQ(atRest.y, up.y);
    EXPECT_EQ(atRest.z, up.z);
    EXPECT_EQ(after, randomState());
  }
  // A vector too small to normalise is at rest as well.
  EXPECT_TRUE(finite(coneDirection({1e-30f, 0, 0}, 1, 1, 0.5f, 0.5f)));
}

TEST(FireworksDirections, RandomDirectionIsUnitAndZFirst) {
  seedRandom(5);
  for (int i = 0; i < 500; ++i) {
    // Polar angle a in [0, pi], then azimuth b in [0, 2 pi].
    const std::uint32_t s0 = randomState();
    const float a = uniformOf(peekDraw(s0), 0, 3.1415925f);
    const float b = uniformOf(peekDraw(nextState(s0)), 0, 6.283185f);
    const Vec3 v = randomDirection();
    EXPECT_NEAR(length(v), 1.0f, 1e-6f);
    EXPECT_NEAR(v.x, std::sin(a) * std::cos(b), 1e-6f);
    EXPECT_NEAR(v.y, std::sin(a) * std::sin(b), 1e-6f);
    EXPECT_NEAR(v.z, std::cos(a), 1e-6f);
  }
  // A first draw of 0 is a polar angle of 0: straight along +z.
  std::uint32_t seed = 0;
  while (peekDraw(seed) != 0) ++seed;
  seedRandom(seed);
  const Vec3 z = randomDirection();
  EXPECT_EQ(z.x, 0);
  EXPECT_EQ(z.y, 0);
  EXPECT_EQ(z.z, 1);
  EXPECT_EQ(drawsBetween(seed, randomState()), 2);
}

}  // namespace
