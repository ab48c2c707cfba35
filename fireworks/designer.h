// The random shell designer and the ring of fifty recipes it writes into.
#pragma once

#include <cstdint>

#include "fireworks/style.h"

struct ShellRecipe {
  ParticleStyle rocket, stars, subStars, extraStars;
  ParticleStyle burstFlash, starFlash, smallFlash;
  ParticleStyle rocketTrail, starTrail, subStarTrail, extraStarTrail;
};

constexpr int kShellRingSize = 50;

struct ShellRing {
  ShellRecipe recipes[kShellRingSize];
  int index = 0;
};

// What the last design decided; read by the trace and the tests.
struct ShellDecisions {
  bool twoStage, secondBurst, dense, trails, hangingTrails, fluttering, thickTrails, twinkle;
  bool cracklingTrail, maxDensity;
};

void DesignShell();

// The range of stars a regular shell's rocket releases, for shell complexity q.
struct StarCounts {
  std::int32_t min, max;
};
StarCounts RocketStarCounts(const ShellDecisions& decisions, int q);

extern ShellRing shellRing;
extern ParticleStyle emptyStyle;  // all zero, forever
extern bool slowLaunch;
extern ShellDecisions lastShellDecisions;
