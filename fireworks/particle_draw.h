// The draw pass of the particles and the sprite geometry it is made of.
#pragma once

#include "fireworks/pool.h"
#include "fireworks/sprite_batch.h"
#include "math/vec.h"

// What the geometry reads once per frame: the camera's axes and the size scale.
struct SpriteFrame {
  Vec3 right, up, back;
  float sizeScale = 0;
};

// This frame's camera axes (cameraPose) and the detail's size scale.
SpriteFrame CurrentSpriteFrame();

// The particle's sprite as the halo and the flares reuse it.
struct ParticleLook {
  float size = 0;  // s, after the fading glow
  Vec3 colour;     // col (red, green, blue), after twinkle and fading glow
  Vec3 a, b;       // shape vectors: head and side
};

// Writes the main, the core and, unless the style sheds a trail, the glint
// strip of live particle p at pool index `index` into out; returns how many.
int BuildParticleStrips(const Particle& p, int index, const SpriteFrame& frame, SpriteStrip* out,
                        ParticleLook& look);

// The part of a particle's life still ahead, 1 at birth and 0 at death; a
// particle without a usable lifetime counts as at its end.
float RemainingLife(const Particle& p);

// Draws every live particle of the pool, with the drawing state already set.
void DrawParticles(const ParticlePool& pool, const SpriteFrame& frame, SpriteBatch& batch);
