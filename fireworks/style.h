// How a kind of particle behaves. Styles live in the shell ring or are built
// in (the companion style); particles point at them without owning them.
#pragma once

#include <cstdint>

#include "math/vec.h"

struct ParticleStyle {
  Vec3 baseVelocity;
  float speedMin = 0, speedMax = 0;
  float spreadMin = 0, spreadMax = 0;
  Vec3 launchPosition;
  float gravity = 0;
  std::uint8_t bursts = 0, secondBurst = 0, emitsTrail = 0, twinkles = 0;
  std::uint8_t fadingGlow = 0, flutters = 0;
  float fuseMin = 0, fuseMax = 0;
  float lifeMin = 0, lifeMax = 0;
  float trailInterval = 0;
  float size = 0;
  Color4 birthColour;
  Color4 deathColour;
  std::int32_t childCountMin = 0, childCountMax = 0;
  const ParticleStyle* burstStyle = nullptr;
  const ParticleStyle* secondBurstStyle = nullptr;
  const ParticleStyle* trailStyle = nullptr;
  const ParticleStyle* extraStyle = nullptr;
  std::uint8_t halo = 0;
};
