// The fixed pool of every moving light of the display, and its three ways of
// spawning. Live particles are packed at indices 0..count-1.
#pragma once

#include <cstdint>

#include "fireworks/style.h"
#include "math/vec.h"

struct Particle {
  std::uint8_t alive = 0, hasBurst = 0, isTrail = 0, hasLight = 0;
  Vec3 position;
  Vec3 velocity;
  Vec3 flutter;
  // Age counts up from 0: passing fuse sets off the burst of a style that bursts, passing life
  // removes the particle. trailTimer counts down, and a trail-emitting particle sheds when it
  // falls below zero.
  float fuse = 0, life = 0, age = 0, trailTimer = 0;
  Color4 colour;
  std::int32_t childCount = 0, secondChildCount = 0;
  const ParticleStyle* style = nullptr;
};

struct LightBinding {
  bool inUse = false;
  std::int32_t lightIndex = 0;
  // An index into particles, so Remove has to rewrite it when the last record moves into a hole.
  std::int32_t particleIndex = 0;
};

constexpr int kPoolCapacity = 38000;
constexpr int kLightBindings = 8;

struct ParticlePool {
  Particle particles[kPoolCapacity];
  float frameTime = 0;
  std::int32_t lastSpawned = 0;
  LightBinding lightBindings[kLightBindings];
  std::int32_t count = 0;
};

// Does not reserve the slot: the caller fills the record, then raises count itself. On a full pool
// count first drops to 37999.
int FindFreeSlot(ParticlePool& pool);
void Launch(ParticlePool& pool, const ParticleStyle& style);
void SpawnChild(ParticlePool& pool, const Particle& parent, const ParticleStyle& style);
void SpawnTrail(ParticlePool& pool, const Particle& parent, const ParticleStyle& style);
void Remove(ParticlePool& pool, int index);
void ReleaseLights(ParticlePool& pool, int index);
void AttachLight(ParticlePool& pool, int index);

extern ParticlePool particlePool;
