#include "frame/scene.h"

#include <cmath>

#include "fireworks/tables.h"
#include "frame/camera.h"
#include "frame/frame_loop.h"
#include "math/directions.h"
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
  FillCompanionStyle();

  LoadFromBitmap(glowTexture, nullptr, IDB_GLOW);
  LoadFromBitmap(bigGlowTexture, nullptr, IDB_BIG_GLOW);
  LoadFromBitmap(ringTexture, nullptr, IDB_RING);
  LoadFromBitmap(groundTexture, nullptr, IDB_GROUND);
}
