/*
 * Holds the tables that spawning and drawing share, and sets up the built-in companion style.
 * NextRandomOffset steps through the offsets in a fixed cycle, so its results repeat after 1000
 * calls. FillCompanionStyle has to run before the first burst, which spawns companions from that
 * style.
 */
#include "fireworks/tables.h"

float sineTable[kSineTableSize];
Vec3 randomOffsets[kRandomOffsetCount];
int randomOffsetCursor = 0;
ParticleStyle companionStyle;

Vec3 NextRandomOffset() {
  randomOffsetCursor = randomOffsetCursor >= kRandomOffsetCount - 1 ? 0 : randomOffsetCursor + 1;
  return randomOffsets[randomOffsetCursor];
}

void FillCompanionStyle() {
  ParticleStyle& s = companionStyle;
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
  // The style points at its own global object, so these pointers stay valid for the whole run.
  s.burstStyle = &s;
  s.secondBurstStyle = &s;
  s.trailStyle = &s;
  s.extraStyle = nullptr;  // a companion never bursts, so nothing follows this
  s.halo = 0;
}
