// Shared set-up of the fireworks tests: an empty pool, a free light table, a
// known random sequence and filled lookup tables.
#pragma once

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "fireworks/pool.h"
#include "fireworks/style.h"
#include "fireworks/tables.h"
#include "math/random.h"
#include "render/renderer.h"

// The generator's step, replayed: how many draws lie between two states.
inline std::uint32_t nextState(std::uint32_t s) { return s * 214013u + 2531011u; }
inline int drawsBetween(std::uint32_t from, std::uint32_t to, int limit = 100000) {
  for (int n = 0; n <= limit; ++n, from = nextState(from))
    if (from == to) return n;
  return -1;
}
// The value the next draw will give.
inline int peekDraw(std::uint32_t state) { return static_cast<int>((nextState(state) >> 16) & 0x7fffu); }

inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(Color4 c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b); }

inline void clearPool() {
  particlePool.count = 0;
  particlePool.lastSpawned = 0;
  particlePool.frameTime = 0;
  for (LightBinding& b : particlePool.lightBindings) b = LightBinding{};
  for (LightRecord& l : renderer.lights) l = LightRecord{};
}

// The tables as scene start-up fills them (offsets: any non-trivial vectors).
inline void fillTables() {
  for (int i = 0; i < kSineTableSize; ++i) sineTable[i] = static_cast<float>(std::sin(i * 0.01));
  for (int i = 0; i < kRandomOffsetCount; ++i)
    randomOffsets[i] = Vec3(std::sin(i * 1.3f), std::cos(i * 0.7f), std::sin(i * 0.3f)) * 0.5f;
  randomOffsetCursor = 0;
  FillCompanionStyle();
}

// A live particle placed directly at the end of the pool.
inline Particle& addParticle(const ParticleStyle& style, Vec3 position, Vec3 velocity, float life, float age = 0) {
  Particle& p = particlePool.particles[particlePool.count++];
  p = Particle{};
  p.alive = 1;
  p.style = &style;
  p.position = position;
  p.velocity = velocity;
  p.life = life;
  p.age = age;
  p.fuse = 100;
  p.trailTimer = 100;
  return p;
}

class FireworksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearPool();
    fillTables();
    seedRandom(12345);
  }
  void TearDown() override { clearPool(); }
};
