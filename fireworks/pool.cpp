#include "fireworks/pool.h"

#include <cmath>

#include "fireworks/directions.h"
#include "fireworks/tables.h"
#include "math/random.h"
#include "render/renderer.h"

ParticlePool particlePool;

namespace {

// The light a rocket or a flash carries until the light pass moves it.
LightRecord particleLight(Color4 colour, float quadraticAttenuation) {
  LightRecord record;
  record.inUse = true;
  record.position = {0.0f, 60.0f, 0.0f};
  record.colour.r = 2.0f * colour.r;
  record.colour.g = 2.0f * colour.g;
  record.colour.b = 2.0f * colour.b;
  record.ambientFactor = 0.0f;
  record.constantAttenuation = 1.0f;
  record.linearAttenuation = 0.0f;
  record.quadraticAttenuation = quadraticAttenuation;
  return record;
}

LightBinding* freeBinding(ParticlePool& pool) {
  for (LightBinding& b : pool.lightBindings)
    if (!b.inUse) return &b;
  return nullptr;
}

// childCountMin + r x (max - min) / 32767 with a truncating integer division.
std::int32_t drawnCount(const ParticleStyle& style, int r) {
  const std::int64_t range = static_cast<std::int64_t>(style.childCountMax) - style.childCountMin;
  return static_cast<std::int32_t>(style.childCountMin + (r * range) / 32767);
}

std::int32_t floatCount(const ParticleStyle& style) {
  return style.childCountMin +
         static_cast<std::int32_t>(random01() * static_cast<float>(style.childCountMax - style.childCountMin));
}

// The record a spawn fills (FindFreeSlot's), marked alive and not burst, in
// the colour the first update gives at age 0. A particle spawned in this pass
// can be moved into a removed particle's hole and skip the rest of the pass:
// it is then drawn, and a flash's light built, before any update.
Particle& claimRecord(ParticlePool& pool, int& index, const ParticleStyle& style, bool isTrail, bool hasLight) {
  index = FindFreeSlot(pool);
  Particle& p = pool.particles[index];
  p.alive = 1;
  p.hasBurst = 0;
  p.isTrail = isTrail ? 1 : 0;
  p.hasLight = hasLight ? 1 : 0;
  p.colour = style.birthColour;
  return p;
}

}  // namespace

int FindFreeSlot(ParticlePool& pool) {
  // A full pool gives its last record again: the newest particle replaces it.
  if (pool.count > kPoolCapacity - 1) pool.count = kPoolCapacity - 1;
  return pool.count;
}

void Launch(ParticlePool& pool, const ParticleStyle& style) {
  int i = 0;
  Particle& p = claimRecord(pool, i, style, false, true);
  p.velocity = style.baseVelocity;
  p.position = style.launchPosition;
  p.fuse = style.fuseMax;
  p.life = style.lifeMax;
  p.age = 0.0f;
  p.trailTimer = 0.02f;

  p.childCount = drawnCount(style, randomInt());
  const int r1 = randomInt();
  const int r2 = randomInt();
  p.secondChildCount = drawnCount(style, r2) / 2;
  if (style.secondBurst) p.secondChildCount += 50 * r1 / 32768;

  p.style = &style;
  pool.lastSpawned = i;

  const LightRecord light = particleLight(p.colour, 0.2f);
  if (LightBinding* b = freeBinding(pool)) {
    b->inUse = true;
    b->lightIndex = AddLight(renderer, light);
    b->particleIndex = i;
  } else {
    p.hasLight = 0;
  }
  ++pool.count;
}

void SpawnChild(ParticlePool& pool, const Particle& parent, const ParticleStyle& style) {
  // In a full pool whose last record is the parent, the child overwrites it:
  // take what is read of the parent first.
  const Vec3 parentVelocity = parent.velocity;
  const Vec3 parentPosition = parent.position;

  int i = 0;
  Particle& p = claimRecord(pool, i, style, false, false);

  const Vec3 d = coneDirection(parentVelocity, style.speedMin, style.speedMax, style.spreadMin, style.spreadMax);
  p.velocity = {0.1f * (19.0f * d.x) + style.baseVelocity.x, 0.1f * (19.0f * d.y) + style.baseVelocity.y,
                0.1f * (19.0f * d.z) + style.baseVelocity.z};
  p.position = parentPosition;
  if (style.flutters) p.flutter = 5.0f * randomDirection();
  p.fuse = style.fuseMin + random01() * (style.fuseMax - style.fuseMin);
  p.life = style.lifeMin + random01() * (style.lifeMax - style.lifeMin);
  if (style.bursts) p.life = p.fuse;
  p.trailTimer = random01() + 0.1f;
  p.age = 0.0f;
  p.childCount = floatCount(style);
  p.style = &style;
  pool.lastSpawned = i;
  ++pool.count;
}

void SpawnTrail(ParticlePool& pool, const Particle& parent, const ParticleStyle& style) {
  const Vec3 parentVelocity = parent.velocity;
  const Vec3 parentPosition = parent.position;
  // The shortening, taken as (0.8 x age) / life: the other order rounds
  // differently. A parent without a lifetime counts as at its end, so no
  // NaN reaches the trail's life.
  float shortening = 0.8f * parent.age / parent.life;
  if (!std::isfinite(shortening)) shortening = 0.8f;

  int i = 0;
  Particle& p = claimRecord(pool, i, style, true, false);

  p.velocity = style.speedMin * NextRandomOffset();
  // A random point of the stretch the parent covered in this step.
  const Vec3 back = parentPosition - parentVelocity * pool.frameTime;
  const float w = random01();
  p.position = w * parentPosition + (1.0f - w) * back;
  p.fuse = style.fuseMin + random01() * (style.fuseMax - style.fuseMin);
  p.life = style.lifeMax * (1.0f - shortening);
  p.age = 0.0f;
  p.childCount = floatCount(style);
  p.style = &style;
  pool.lastSpawned = i;
  ++pool.count;
}

void ReleaseLights(ParticlePool& pool, int index) {
  for (LightBinding& b : pool.lightBindings) {
    if (b.inUse && b.particleIndex == index) {
      RemoveLight(renderer, b.lightIndex);
      b.inUse = false;
    }
  }
}

void Remove(ParticlePool& pool, int index) {
  // Bindings are released and moved by the index they name, not by the
  // record's hasLight flag. The two agree except after a spawn into a full
  // pool replaced a lit particle in the last record: the binding then follows
  // the newcomer, whose flag is clear, and going by the flag would strand the
  // light on a dead record for the rest of the run.
  ReleaseLights(pool, index);
  const int last = pool.count - 1;
  pool.particles[index] = pool.particles[last];
  for (LightBinding& b : pool.lightBindings)
    if (b.inUse && b.particleIndex == last) b.particleIndex = index;
  --pool.count;
}

void AttachLight(ParticlePool& pool, int index) {
  Particle& p = pool.particles[index];
  const LightRecord light = particleLight(p.colour, 0.08f);
  LightBinding* b = freeBinding(pool);
  if (!b) {
    p.hasLight = 0;
    return;
  }
  b->inUse = true;
  b->lightIndex = AddLight(renderer, light);
  b->particleIndex = index;
  p.hasLight = 1;
}
