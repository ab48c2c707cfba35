#include "fireworks/update.h"

#include <algorithm>

#include "fireworks/particle_draw.h"
#include "fireworks/pool.h"
#include "fireworks/sprite_batch.h"
#include "fireworks/tables.h"
#include "platform/host.h"
#include "render/draw_switches.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "saver/settings.h"

ParticlePassTimes lastParticlePassTimes;

namespace {
// On 2 cores at MAXIMUM, flushing every 2000 to 4000 strips ran best; every
// 8000 gave back most of the gain, and each flush makes the rasteriser load
// the tiles again.
constexpr int kFlushEveryStrips = 4000;

double threadMs() { return Sys_ThreadCpuMilliseconds(); }

void burst(ParticlePool& pool, Particle& p, int i, const ParticleStyle& style) {
  p.hasBurst = 1;  // it stays where it burst from now on
  // Counted once: in a full pool a child may overwrite the parent's record.
  const int children = p.childCount;
  const int secondChildren = p.secondChildCount;
  if (style.burstStyle)
    for (int k = 0; k < children; ++k) SpawnChild(pool, p, *style.burstStyle);
  if (style.secondBurst && style.secondBurstStyle)
    for (int k = 0; k < secondChildren; ++k) SpawnChild(pool, p, *style.secondBurstStyle);
  for (int k = 0; k < children; ++k) SpawnChild(pool, p, companionStyle);
  if (p.hasLight) ReleaseLights(pool, i);
  if (!p.isTrail && style.extraStyle) {
    SpawnChild(pool, p, *style.extraStyle);  // the flash takes over the light
    if (style.childCountMin != 0) AttachLight(pool, pool.lastSpawned);
  }
}

void movePointLights(ParticlePool& pool) {
  for (const LightBinding& b : pool.lightBindings) {
    if (!b.inUse) continue;
    LightRecord record;
    if (!GetLight(renderer, b.lightIndex, record)) continue;  // a full table's 9
    const Particle& p = pool.particles[b.particleIndex];
    record.position = p.position;
    record.colour.r = 1.5f * p.colour.r;
    record.colour.g = 1.5f * p.colour.g;
    record.colour.b = 1.5f * p.colour.b;
    SetLight(renderer, b.lightIndex, record);
  }
}

void setDrawingState() {
  BindTexture(&glowTexture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDisable(GL_LIGHTING);
  if (settings.land) {
    // Black fog ending 40 beyond the terrain's side of 20; mode and start
    // stay as the landscape pass left them.
    const GLfloat black[4] = {0, 0, 0, 0};
    glFogfv(GL_FOG_COLOR, black);
    glFogf(GL_FOG_END, kParticleFogEnd);
  } else {
    glDisable(GL_FOG);
  }
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_NORMALIZE);
}

}  // namespace

void UpdateParticles(float dt) {
  ParticlePool& pool = particlePool;
  pool.frameTime = dt;  // SpawnTrail reads it
  // count is read again before every step: particles spawned in this pass
  // are appended and updated in it too.
  for (int i = 0; i < pool.count; ++i) {
    Particle& p = pool.particles[i];
    if (!p.alive) continue;
    const ParticleStyle& style = *p.style;

    if (!p.hasBurst) p.position += dt * p.velocity;
    p.velocity.y -= dt * style.gravity;
    if (!p.isTrail) p.velocity = (1.0f - 0.9f * dt) * p.velocity;
    if (style.flutters) p.velocity += dt * p.flutter;

    // From birth to death colour over the life, fading over the last third.
    const float r = RemainingLife(p);
    const float bright = std::min(1.0f, 3.0f * r);
    p.colour.r = bright * (r * style.birthColour.r + (1.0f - r) * style.deathColour.r);
    p.colour.g = bright * (r * style.birthColour.g + (1.0f - r) * style.deathColour.g);
    p.colour.b = bright * (r * style.birthColour.b + (1.0f - r) * style.deathColour.b);

    p.age += dt;
    p.trailTimer -= dt;

    if (style.emitsTrail && !p.isTrail) {
      // A long step sheds several trail particles at once.
      for (int shed = 0; p.trailTimer < 0.0f && shed < kMaxTrailsPerStep && style.trailStyle; ++shed) {
        p.trailTimer += style.trailInterval;
        SpawnTrail(pool, p, *style.trailStyle);
      }
      p.colour.r = bright * style.birthColour.r;
      p.colour.g = bright * style.birthColour.g;
      p.colour.b = bright * style.birthColour.b;
    }

    if (p.age > p.fuse && style.bursts && !p.hasBurst) {
      burst(pool, p, i, style);
      // Stars and trail sparks end at their burst; a rocket stays as the
      // glowing burst centre until its life ends.
      if (style.childCountMin == 0) {
        Remove(pool, i);
        continue;  // the record moved into i waits for the next frame
      }
    }
    if (p.age > p.life) Remove(pool, i);
  }
}

void UpdateAndDraw(float dt, const Pose& camera) {
  ParticlePool& pool = particlePool;
  const double t0 = threadMs();
  UpdateParticles(dt);
  const double t1 = threadMs();

  glEnable(GL_TEXTURE_2D);
  glDepthMask(GL_FALSE);
  movePointLights(pool);
  setDrawingState();

  spriteBatch.immediate = particleImmediateMode;
  spriteBatch.flushEvery = drawShortcuts.flushEarly ? kFlushEveryStrips : 0;
  spriteBatch.sentSinceFlush = 0;
  DrawParticles(pool, CurrentSpriteFrame(camera), spriteBatch);

  glEnable(GL_FOG);
  glDepthMask(GL_TRUE);
  const double t2 = threadMs();
  lastParticlePassTimes.updateMs = t1 - t0;
  lastParticlePassTimes.drawMs = t2 - t1;
}
