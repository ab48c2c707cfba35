// Scene start-up: the tables, the seed, the first camera and the companion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "fireworks/directions.h"
#include "fireworks/tables.h"
#include "frame/frame_loop.h"
#include "frame/scene.h"
#include "math/pose.h"
#include "math/random.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "resources/resource_ids.h"
#include "saver/settings.h"

namespace {

TEST(BuildTables, SineTableStopsShortOfAFullTurn) {
  BuildTables();
  EXPECT_EQ(sineTable[0], 0.0f);
  EXPECT_NEAR(sineTable[157], std::sin(1.57), 1e-6);
  EXPECT_NEAR(sineTable[628], std::sin(6.28), 1e-6);
  EXPECT_LT(sineTable[628], -0.003f);  // sin(6.28) is not yet back at 0
  // The angles are the exact hundredths: a float step of 0.01f would put
  // entry 628 at sin(6.2799997), 2.7e-7 away, where the slope is 1.
  EXPECT_EQ(sineTable[628], static_cast<float>(std::sin(6.28)));
  for (int i = 0; i < kSineTableSize; ++i) ASSERT_EQ(sineTable[i], static_cast<float>(std::sin(i * 0.01))) << i;
}

TEST(BuildTables, OffsetsAreDirectionThenLengthFromTheStartState) {
  // Seeding alike before the build and before the replay makes both start on the same sequence.
  // The replay matches as long as the offsets are the first thing BuildTables draws.
  seedRandom(1);
  BuildTables();
  seedRandom(1);
  for (int i = 0; i < kRandomOffsetCount; ++i) {
    // Two statements fix the order of the draws; inside one product the compiler could evaluate
    // the operands in either order, and the replay would then read the wrong numbers.
    const Vec3 direction = randomDirection();
    const float scale = randomRange(0, 1);
    const Vec3 want = direction * scale;
    ASSERT_FLOAT_EQ(randomOffsets[i].x, want.x) << i;
    ASSERT_FLOAT_EQ(randomOffsets[i].y, want.y) << i;
    ASSERT_FLOAT_EQ(randomOffsets[i].z, want.z) << i;
    ASSERT_LE(length(randomOffsets[i]), 1.0001f);
  }
}

class SceneStart : public testing::Test {
 protected:
  void SetUp() override { savedQuality = quality; }
  void TearDown() override { quality = savedQuality; }
  QualityProfile savedQuality;
};

TEST_F(SceneStart, RunsAtDifferentTicksShareTheOffsetsOnly) {
  Vec3 firstOffsets[kRandomOffsetCount];
  float phases[2];
  for (int run = 0; run < 2; ++run) {
    seedRandom(1);  // the generator's state at program start
    Sys_Sleep(run == 0 ? 1 : 777);
    BuildTables();
    if (run == 0)
      for (int i = 0; i < kRandomOffsetCount; ++i) firstOffsets[i] = randomOffsets[i];
    else
      for (int i = 0; i < kRandomOffsetCount; ++i) ASSERT_EQ(randomOffsets[i].x, firstOffsets[i].x);
    const std::uint32_t tick = Sys_Milliseconds();
    StartScene();
    phases[run] = frameState.launchPhase;
    seedRandom(tick);  // the phase is the first draw after the seed
    EXPECT_EQ(phases[run], randomRange(0, kTwoPi));
    quality = savedQuality;
  }
  EXPECT_NE(phases[0], phases[1]);
}

TEST_F(SceneStart, FirstCameraBackgroundScaleAndTextures) {
  quality.particleSizeScale = 0.10714286f;
  renderer.background = Color4(0, 0, 0.2f, 1);
  StartScene();
  EXPECT_NEAR(quality.particleSizeScale, 0.12857143f, 1e-7);
  EXPECT_EQ(cameraOrbit.radius, 10.0f);
  EXPECT_EQ(cameraOrbit.polar, kHalfPi);
  EXPECT_EQ(cameraOrbit.azimuth, 0.0f);
  EXPECT_NEAR(cameraPose.position.x, 0, 1e-5);
  EXPECT_NEAR(cameraPose.position.y, 25, 1e-5);
  EXPECT_NEAR(cameraPose.position.z, 10, 1e-5);
  EXPECT_NEAR(cameraPose.back.z, 1, 1e-5);  // looking at (0, 25, 0)
  EXPECT_NEAR(cameraPose.up.y, 1, 1e-5);
  EXPECT_EQ(renderer.background.b, 0.0f);
  EXPECT_EQ(renderer.background.a, 0.0f);
  const Texture* textures[] = {&glowTexture, &bigGlowTexture, &ringTexture, &groundTexture};
  const int sides[] = {64, 128, 128, 64};
  const int bitmaps[] = {IDB_GLOW, IDB_BIG_GLOW, IDB_RING, IDB_GROUND};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(textures[i]->loaded) << i;
    EXPECT_EQ(textures[i]->width, sides[i]) << i;
    // Each from its own bitmap: two pairs share a size.
    Texture own;
    LoadFromBitmap(own, nullptr, bitmaps[i]);
    ASSERT_EQ(textures[i]->width * textures[i]->height, own.width * own.height) << i;
    EXPECT_EQ(std::memcmp(textures[i]->pixels, own.pixels, 4u * own.width * own.height), 0) << i;
  }
}

TEST_F(SceneStart, CompanionStyle) {
  StartScene();
  const ParticleStyle& s = companionStyle;
  for (const Vec3& v : {s.baseVelocity, s.launchPosition}) {
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
  }
  EXPECT_EQ(s.speedMin, 0.5f);
  EXPECT_EQ(s.speedMax, 0.2f);
  EXPECT_EQ(s.spreadMin, 0.0f);
  EXPECT_EQ(s.spreadMax, kPi);
  EXPECT_EQ(s.gravity, 0.3f);
  EXPECT_EQ(s.bursts + s.secondBurst + s.emitsTrail + s.fadingGlow + s.flutters + s.halo, 0);
  EXPECT_EQ(s.twinkles, 1);
  EXPECT_EQ(s.fuseMin, 2.5f);
  EXPECT_EQ(s.fuseMax, 2.5f);
  EXPECT_EQ(s.lifeMin, 0.5f);
  EXPECT_EQ(s.lifeMax, 1.5f);
  EXPECT_EQ(s.trailInterval, 0.5f);
  EXPECT_EQ(s.size, 0.4f);
  EXPECT_EQ(s.birthColour.r, 1.0f);
  EXPECT_EQ(s.birthColour.g, 0.5f);
  EXPECT_EQ(s.birthColour.b, 0.2f);
  EXPECT_EQ(s.deathColour.r, 0.25f);
  EXPECT_EQ(s.deathColour.g, 0.12f);
  EXPECT_EQ(s.deathColour.b, 0.05f);
  EXPECT_EQ(s.birthColour.a, 1.0f);
  EXPECT_EQ(s.deathColour.a, 1.0f);
  EXPECT_EQ(s.childCountMin + s.childCountMax, 0);
  EXPECT_EQ(s.burstStyle, &s);
  EXPECT_EQ(s.secondBurstStyle, &s);
  EXPECT_EQ(s.trailStyle, &s);
  EXPECT_EQ(s.extraStyle, nullptr);
}

}  // namespace
