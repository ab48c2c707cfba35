#include "frame/scene.h"

#include <cmath>

#include "fireworks/directions.h"
#include "fireworks/tables.h"
#include "frame/frame_loop.h"
#include "math/pose.h"
#include "math/random.h"
#include "platform/host.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "resources/resource_ids.h"
#include "saver/settings.h"

void BuildTables() {
  // Exact hundredths: a float step of 0.01f drifts the angle by up to 3e-7.
  for (int i = 0; i < kSineTableSize; ++i) sineTable[i] = static_cast<float>(std::sin(i * 0.01));
  // Runs before the generator is seeded, so every run gets the same table.
  for (int i = 0; i < kRandomOffsetCount; ++i) {
    const Vec3 direction = randomDirection();
    const float length = randomRange(0.0f, 1.0f);
    randomOffsets[i] = direction * length;
  }
}

namespace {

void FillCompanionStyle(ParticleStyle& s) {
  s = ParticleStyle{};
  s.baseVelocity = Vec3(0, 0, 0);
  s.speedMin = 0.5f;  // larger than the maximum; the draw goes between them all the same
  s.speedMax = 0.2f;
  s.spreadMin = 0.0f;
  s.spreadMax = kPi;
  s.launchPosition = Vec3(0, 0, 0);
  s.gravity = 0.3f;
  s.bursts = 0;
  s.secondBurst = 0;
  s.emitsTrail = 0;
  s.twinkles = 1;
  s.fadingGlow = 0;
  s.flutters = 0;
  s.fuseMin = 2.5f;
  s.fuseMax = 2.5f;
  s.lifeMin = 0.5f;
  s.lifeMax = 1.5f;
  s.trailInterval = 0.5f;
  s.size = 0.4f;
  s.birthColour = Color4(1.0f, 0.5f, 0.2f, 1.0f);
  s.deathColour = Color4(0.25f, 0.12f, 0.05f, 1.0f);
  s.childCountMin = 0;
  s.childCountMax = 0;
  s.burstStyle = &s;
  s.secondBurstStyle = &s;
  s.trailStyle = &s;
  s.extraStyle = nullptr;  // a companion never bursts, so nothing follows this
  s.halo = 0;
}

}  // namespace

void StartScene() {
  seedRandom(Sys_Milliseconds());
  quality.particleSizeScale *= 1.2;

  cameraOrbit.radius = 10.0f;
  cameraOrbit.polar = kHalfPi;
  cameraOrbit.azimuth = 0.0f;
  const Vec3 centre(0, 25, 0);
  cameraPose.position = centre + orbitOffset(cameraOrbit);
  lookAt(cameraPose, centre);

  frameState.launchPhase = randomRange(0.0f, kTwoPi);
  SetBackground(renderer, Color4(0, 0, 0, 0));
  FillCompanionStyle(companionStyle);

  LoadFromBitmap(glowTexture, nullptr, IDB_GLOW);
  LoadFromBitmap(bigGlowTexture, nullptr, IDB_BIG_GLOW);
  LoadFromBitmap(ringTexture, nullptr, IDB_RING);
  LoadFromBitmap(groundTexture, nullptr, IDB_GROUND);
}
