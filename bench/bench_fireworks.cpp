// The particle passes at a full pool of 38000: the update alone, the sprite
// geometry alone (no OpenGL), and whole UpdateAndDraw calls sending through
// client arrays or immediate mode on the headless host's Mesa.
#include <benchmark/benchmark.h>

#include <cmath>

#include "fireworks/particle_draw.h"
#include "fireworks/pool.h"
#include "fireworks/sprite_batch.h"
#include "fireworks/tables.h"
#include "fireworks/update.h"
#include "frame/camera.h"
#include "math/pose.h"
#include "math/random.h"
#include "platform/headless/headless.h"
#include "render/draw_switches.h"
#include "render/gl.h"
#include "saver/settings.h"

namespace {

ParticleStyle streak, twinkler, shedder, trail;

// A full pool of the common kinds, long-lived so that none dies or bursts:
// streaking stars, twinkling stars, trail-shedding stars and trail particles.
void fillPool() {
  for (int i = 0; i < kSineTableSize; ++i) sineTable[i] = static_cast<float>(std::sin(i * 0.01));
  const Color4 birth(0.9f, 0.6f, 0.3f, 1), death(0.3f, 0.1f, 0.6f, 1);
  for (ParticleStyle* s : {&streak, &twinkler, &shedder, &trail}) {
    *s = ParticleStyle{};
    s->gravity = 0.5f;
    s->size = 1;
    s->birthColour = birth;
    s->deathColour = death;
  }
  twinkler.twinkles = 1;
  shedder.emitsTrail = 1;
  shedder.trailInterval = 1e9f;
  shedder.trailStyle = &trail;
  trail.size = 0.64f;
  const ParticleStyle* kinds[4] = {&streak, &twinkler, &shedder, &trail};
  seedRandom(1);
  particlePool.count = 0;
  for (int i = 0; i < kPoolCapacity; ++i) {
    Particle& p = particlePool.particles[i];
    p = Particle{};
    p.alive = 1;
    p.style = kinds[i % 4];
    p.isTrail = p.style == &trail;
    p.position = {randomRange(-20, 20), randomRange(0, 30), randomRange(-20, 20)};
    p.velocity = {randomRange(-3, 3), randomRange(-3, 3), randomRange(-3, 3)};
    p.life = 1e6f;
    p.age = randomRange(0, 2);
    p.fuse = 1e9f;
    p.trailTimer = 1e9f;
  }
  particlePool.count = kPoolCapacity;
  cameraPose.position = {0, 12, 35};
  lookAt(cameraPose, {0, 10, 0});
  quality.particleSizeScale = 0.10714286f * 1.2f;
}

void BM_UpdatePass(benchmark::State& state) {
  fillPool();
  for (auto _ : state) {
    UpdateParticles(0.012f);
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = particlePool.count;
}
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMillisecond);

void BM_DrawGeometry(benchmark::State& state) {
  fillPool();
  const SpriteFrame frame = CurrentSpriteFrame(cameraPose);
  spriteBatch.immediate = false;
  spriteBatch.discard = true;  // no style here binds a texture or draws a flare
  for (auto _ : state) {
    DrawParticles(particlePool, frame, spriteBatch);
    benchmark::DoNotOptimize(spriteBatch.strips[0].v[0].x);
  }
  spriteBatch.discard = false;
}
BENCHMARK(BM_DrawGeometry)->Unit(benchmark::kMillisecond);

// Whole calls, with the GL driver's own work on this thread (Mesa llvmpipe
// transforms and bins the triangles here; its threads rasterise).
void BM_UpdateAndDraw(benchmark::State& state) {
  if (!Headless_CreateGL(1024, 768, 32)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  fillPool();
  particleImmediateMode = state.range(0) != 0;
  glViewport(0, 0, 1024, 768);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-0.4, 0.4, -0.3, 0.3, 1, 400);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMultMatrixf(viewMatrix(cameraPose).m);
  glTranslatef(-cameraPose.position.x, -cameraPose.position.y, -cameraPose.position.z);
  double update = 0, draw = 0;
  for (auto _ : state) {
    UpdateAndDraw(0.012f, cameraPose);
    update += lastParticlePassTimes.updateMs;
    draw += lastParticlePassTimes.drawMs;
    state.PauseTiming();
    glFinish();  // rasterising is not the pass's cost
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["updateCpuMs"] = update / n;
  state.counters["drawCpuMs"] = draw / n;
  particleImmediateMode = false;
}
BENCHMARK(BM_UpdateAndDraw)->Arg(0)->Arg(1)->ArgName("immediate")->Unit(benchmark::kMillisecond);

}  // namespace
