#include "fireworks/tables.h"

float sineTable[kSineTableSize];
Vec3 randomOffsets[kRandomOffsetCount];
int randomOffsetCursor = 0;
ParticleStyle companionStyle;

Vec3 NextRandomOffset() {
  randomOffsetCursor = randomOffsetCursor >= kRandomOffsetCount - 1 ? 0 : randomOffsetCursor + 1;
  return randomOffsets[randomOffsetCursor];
}
