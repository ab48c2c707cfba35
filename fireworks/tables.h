// Lookup tables and the built-in companion style that particle spawning and
// drawing read. Filled once by the scene start-up (BuildTables, StartScene).
#pragma once

#include "fireworks/style.h"
#include "math/vec.h"

constexpr int kSineTableSize = 629;  // sin(i * 0.01), i = 0..628
constexpr int kRandomOffsetCount = 1000;

extern float sineTable[kSineTableSize];
extern Vec3 randomOffsets[kRandomOffsetCount];
extern int randomOffsetCursor;  // 0 at program start

// Advances the cursor (999 wraps to 0), then returns the entry at it: the
// first call of a run returns entry 1.
Vec3 NextRandomOffset();

// Spawned beside every burst child; filled by StartScene through
// FillCompanionStyle, which gives it its fixed values.
extern ParticleStyle companionStyle;
void FillCompanionStyle();
