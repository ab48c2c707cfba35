// The draw pass of the particles and the sprite geometry it is made of.
#pragma once

#include "fireworks/pool.h"
#include "fireworks/sprite_batch.h"
#include "math/pose.h"
#include "math/vec.h"

// What the geometry reads once per frame: the camera, the size scale, and
// what decides that a sprite adds nothing to the picture.
struct SpriteFrame {
  Vec3 right, up, back;
  Vec3 eye;  // the camera's position
  float sizeScale = 0;
  bool skipInvisible = false;
  float fogEnd = 0;  // depth from which black fog leaves nothing; 0 without fog
};

// This frame's camera, the detail's size scale and the shortcuts in force.
SpriteFrame CurrentSpriteFrame(const Pose& camera);

// Fog end of the particle pass with the landscape on; the fog is black.
constexpr float kParticleFogEnd = 60.0f;

// False only when a sphere of the given radius around point lies wholly
// beyond one side of the view volume, or wholly deeper than the fog's end,
// by a margin far above the rounding of any transform: then nothing drawn
// inside it can give a fragment that changes the picture.
bool MayShow(const SpriteFrame& frame, Vec3 point, float radius);

// Under additive blending a colour that is zero or negative in every
// channel clamps to black and adds nothing.
inline bool AddsLight(Vec3 colour) { return !(colour.x <= 0.0f && colour.y <= 0.0f && colour.z <= 0.0f); }

// The particle's sprite as the halo and the flares reuse it.
struct ParticleLook {
  float size = 0;   // the sprite's size, after the fading glow
  Vec3 colour;      // red, green, blue, after the twinkle and the fading glow
  Vec3 head, side;  // the shape vectors, both armLength = 0.707 size long
  float reach = 0;  // how far the strips reach from the particle's position
};

// Writes the main, the core and, unless the style sheds a trail, the glint
// strip of live particle p at pool index `index` into out; returns how many.
// With frame.skipInvisible the strips that add nothing are left out.
int BuildParticleStrips(const Particle& p, int index, const SpriteFrame& frame, SpriteStrip* out, ParticleLook& look);

// The part of a particle's life still ahead, 1 at birth and 0 at death; a
// particle without a usable lifetime counts as at its end.
float RemainingLife(const Particle& p);

// Draws every live particle of the pool, with the drawing state already set.
void DrawParticles(const ParticlePool& pool, const SpriteFrame& frame, SpriteBatch& batch);
