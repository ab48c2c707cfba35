#include "fireworks/designer.h"

#include <algorithm>
#include <cstdint>

#include "math/random.h"
#include "saver/settings.h"

ShellRing shellRing;
ParticleStyle emptyStyle;
bool slowLaunch = false;
ShellDecisions lastShellDecisions{};

namespace {

bool chance(float p) { return random01() < p; }

Color4 drawColour() {
  // One draw per component, red first; the order is part of the sequence.
  const float r = random01();
  const float g = random01();
  const float b = random01();
  return {r, g, b, 1.0f};
}

Color4 scaled(Color4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A band of burst directions: an inner angle in [0, pi/2) and an outer one up
// to `widthRange` beyond it, never past the opposite pole.
void drawSpread(ParticleStyle& s, float widthRange) {
  // Both draws happen before the cap. With widthRange = pi, an inner angle of 1.5 and a second
  // draw of 0.9 give 1.5 + 2.83 = 4.33, cut to 3.14; with widthRange = pi/2 the sum stays below pi
  // by itself.
  s.spreadMin = random01() * kHalfPi;
  s.spreadMax = std::min(s.spreadMin + random01() * widthRange, kPi);
}

// The launch position is drawn z first, then x.
Vec3 drawLaunchPosition() {
  const float z = random01() * 20.0f - 10.0f;
  const float x = random01() * 20.0f - 10.0f;
  return {x, 0.0f, z};
}

struct Palette {
  Color4 white, c1, c2, gold, c3;
};

// Values worked out once from the decisions: extraLife is 0, 1 or 3, lifeShift is 0 or -1, and a
// trailDensity of 1 to 3 divides the trail intervals of a regular shell.
struct Derived {
  float extraLife, lifeShift;
  int trailDensity;
  int q;
};

// A trail's speed; a hanging trail barely drifts, and its speed replaces a
// first draw that is made all the same.
float drawTrailSpeed(bool hanging) {
  float speed = randomRange(0.1f, 0.4f);
  if (hanging) speed = randomRange(0.01f, 0.04f);
  return speed;
}

// A flash is drawn as a fading glow, whose size is 2 x life left x size: a size of 49 starts at
// 98, before the frame's scale, and shrinks to nothing over its life.
void writeFlash(ParticleStyle& s, float life, float size, Color4 colour) {
  s = ParticleStyle{};
  s.speedMin = 2.0f;
  s.speedMax = 1.9f;
  s.spreadMin = s.spreadMax = kHalfPi;
  s.fadingGlow = 1;
  s.fuseMin = 1.0f;
  s.fuseMax = 2.0f;
  s.lifeMin = s.lifeMax = life;
  s.size = size;
  s.birthColour = s.deathColour = colour;
  s.burstStyle = &emptyStyle;
}

void writeTrail(ParticleStyle& s, float speed, float life, bool twinkles, float size, Color4 birth, Color4 death) {
  s = ParticleStyle{};
  s.speedMin = speed;
  s.twinkles = twinkles;
  s.lifeMin = s.lifeMax = life;
  s.size = size;
  s.birthColour = birth;
  s.deathColour = death;
}

void writeStarStyle(ParticleStyle& s, const ShellDecisions& d, const Derived& k, Color4 birth, Color4 death) {
  s.gravity = 0.5f;
  s.emitsTrail = d.trails;
  s.twinkles = d.twinkle;
  s.flutters = d.fluttering;
  s.fuseMax = 2.0f;
  s.lifeMax = k.lifeShift + k.extraLife + 2.5f;
  s.trailInterval = 0.24f / static_cast<float>(k.q) / static_cast<float>(k.trailDensity);
  s.size = 1.0f;
  s.birthColour = birth;
  s.deathColour = death;
}

// Second-stage and extra stars: dense shells burst faster and wider.
void drawSubStarMotion(ParticleStyle& s, bool dense) {
  // The minimum speed is 1 to 3, or 3 to 5 when dense; the maximum lies up to 1 above it, or 2 to
  // 3 above when dense.
  const float c = dense ? 1.0f : 0.0f;
  s.speedMin = (random01() + c) * 2.0f + 1.0f;
  s.speedMax = s.speedMin + random01() + 2.0f * c;
  drawSpread(s, kPi);
}

void writeRegular(ShellRecipe& shell, const ShellDecisions& d, const Derived& k, const Palette& c) {
  ParticleStyle& rocket = shell.rocket;
  ParticleStyle& stars = shell.stars;
  ParticleStyle& subStars = shell.subStars;
  ParticleStyle& extraStars = shell.extraStars;
  rocket = stars = subStars = extraStars = ParticleStyle{};

  rocket.launchPosition = drawLaunchPosition();
  {
    const float vz = random01() * 10.0f - 5.0f;
    const float vy = randomRange(10.0f, 20.0f);
    const float vx = random01() * 10.0f - 5.0f;
    rocket.baseVelocity = {vx, vy, vz};
  }
  stars.fuseMin = randomRange(0.0f, 1.6f);

  stars.speedMin = random01() * 2.0f + 1.0f;
  stars.speedMax = stars.speedMin + random01();
  drawSpread(stars, kPi);
  drawSubStarMotion(subStars, d.dense);
  drawSubStarMotion(extraStars, d.dense);

  // Rocket.
  rocket.gravity = 1.0f;
  rocket.bursts = 1;
  rocket.secondBurst = d.secondBurst;
  rocket.emitsTrail = d.trails;
  rocket.fuseMin = rocket.fuseMax = 2.5f;
  rocket.lifeMin = rocket.lifeMax = 2.5f;
  rocket.trailInterval = 0.06f / static_cast<float>(k.q) / static_cast<float>(k.trailDensity);
  rocket.size = 1.0f;
  rocket.birthColour = c.white;
  rocket.deathColour = c.c1;
  rocket.halo = 1;
  const StarCounts counts = RocketStarCounts(d, k.q);
  rocket.childCountMin = counts.min;
  rocket.childCountMax = counts.max;
  rocket.burstStyle = &stars;
  rocket.secondBurstStyle = &extraStars;
  rocket.trailStyle = &shell.rocketTrail;
  rocket.extraStyle = &shell.burstFlash;

  // First-stage stars; they burst only in a two-stage shell.
  writeStarStyle(stars, d, k, c.c1, c.c2);
  stars.bursts = d.twoStage;
  stars.lifeMin = k.lifeShift + k.extraLife + 2.0f;
  stars.childCountMax = 25 * k.q;
  if (d.trails) stars.childCountMax /= 3;
  stars.halo = d.twoStage;
  stars.burstStyle = &subStars;
  stars.secondBurstStyle = nullptr;
  stars.trailStyle = &shell.starTrail;
  stars.extraStyle = d.twoStage ? &shell.starFlash : &shell.smallFlash;

  writeStarStyle(subStars, d, k, c.c2, c.gold);
  subStars.fuseMin = 1.0f;
  subStars.lifeMin = k.lifeShift + k.extraLife + 1.0f;
  subStars.burstStyle = &subStars;
  subStars.trailStyle = &shell.subStarTrail;
  subStars.extraStyle = &shell.smallFlash;

  writeStarStyle(extraStars, d, k, c.c3, c.gold);
  extraStars.fuseMin = 1.0f;
  extraStars.lifeMin = k.lifeShift + k.extraLife + 1.0f;
  extraStars.burstStyle = &extraStars;
  extraStars.secondBurstStyle = &extraStars;
  extraStars.trailStyle = &shell.extraStarTrail;
  extraStars.extraStyle = &shell.smallFlash;

  // Trails: the rocket's speed draw, then life before speed for each star trail.
  const float rocketTrailSpeed = drawTrailSpeed(d.hangingTrails);
  writeTrail(shell.rocketTrail, rocketTrailSpeed, 0.25f * k.extraLife + 1.9f, false, 1.12f, c.white, c.c1);
  struct TrailSlot {
    ParticleStyle* style;
    Color4 birth, death;
  };
  const TrailSlot starTrails[3] = {{&shell.starTrail, c.c1, c.c2},
                                   {&shell.subStarTrail, c.c2, c.gold},
                                   {&shell.extraStarTrail, c.c3, c.gold}};
  for (const TrailSlot& t : starTrails) {
    const float life = randomRange(0.5f, 2.0f) + k.extraLife;
    const float speed = drawTrailSpeed(d.hangingTrails);
    writeTrail(*t.style, speed, life, d.twinkle, 0.64f, t.birth, t.death);
  }

  writeFlash(shell.burstFlash, 0.4f, 49.0f, scaled(c.c1, 0.8f));
  writeFlash(shell.starFlash, 0.4f, 13.5f, scaled(c.c2, 0.5f));
  writeFlash(shell.smallFlash, 0.1f, 3.0f, scaled(c.c2, 0.5f));
}

// A rocket that never bursts; its trail sparks crackle into small stars.
void writeCrackling(ShellRecipe& shell, const ShellDecisions& d, const Derived& k, const Palette& c) {
  ParticleStyle& rocket = shell.rocket;
  ParticleStyle& trail = shell.rocketTrail;
  ParticleStyle& sparks = shell.starTrail;
  rocket = trail = sparks = ParticleStyle{};

  rocket.launchPosition = drawLaunchPosition();
  {
    const float vz = randomRange(-15.0f, 15.0f);
    const float vy = randomRange(10.0f, 30.0f);
    const float vx = randomRange(-15.0f, 15.0f);
    rocket.baseVelocity = {vx, vy, vz};
  }
  {
    // Drawn but never read: trail particles take neither base velocity nor spread.
    const float vz = randomRange(-1.0f, 1.0f);
    const float vy = randomRange(-1.0f, 1.0f);
    const float vx = randomRange(-1.0f, 1.0f);
    trail.baseVelocity = {vx, vy, vz};
  }
  trail.speedMin = randomRange(0.1f, 1.5f);
  drawSpread(trail, kPi);
  sparks.lifeMin = sparks.lifeMax = randomRange(0.2f, 1.5f);
  sparks.speedMin = randomRange(0.5f, 1.5f);
  drawSpread(sparks, kHalfPi);

  rocket.gravity = 6.0f;
  rocket.emitsTrail = 1;
  rocket.lifeMin = rocket.lifeMax = 2.5f;
  rocket.trailInterval = 0.06f / static_cast<float>(k.q);
  rocket.size = 1.0f;
  rocket.birthColour = c.c1;
  rocket.deathColour = c.c2;
  rocket.childCountMin = rocket.childCountMax = 1;
  rocket.trailStyle = &trail;
  rocket.halo = 1;

  trail.bursts = 1;
  trail.fuseMin = 0.0f;
  trail.fuseMax = 1.5f;
  trail.lifeMin = trail.lifeMax = 1.5f;
  trail.size = 1.4f;
  trail.birthColour = c.c2;
  trail.deathColour = c.c3;
  trail.childCountMax = 9 * k.q;
  trail.burstStyle = &sparks;

  sparks.speedMax = 0.0f;
  sparks.twinkles = d.twinkle;
  sparks.size = 0.8f;
  sparks.birthColour = c.c3;
  sparks.deathColour = c.gold;
}

}  // namespace

// At q = 6 a single-stage shell that is not dense has maxDensity set: hi = 315 x 6 / 2 = 945 and
// lo = 202 x 6 / 2 = 606, so 607 to 945 stars. Trails that are also thick divide twice by three,
// giving 68 to 105. A two-stage shell without trails gets 7 to 45.
StarCounts RocketStarCounts(const ShellDecisions& d, int q) {
  // Integer arithmetic throughout: every division truncates.
  const std::int32_t maxD = d.maxDensity, two = d.twoStage, dense = d.dense;
  std::int32_t hi = ((maxD + 2 * (1 - two) + 5 * dense) * 100 + 15) * q / 2;
  std::int32_t lo = ((maxD + (1 - two) + 5 * dense) * 100 + 2) * q / 2;
  if (d.trails) hi /= 3, lo /= 3;
  if (d.thickTrails) hi /= 3, lo /= 3;
  return {lo + 1, hi};  // the minimum is never zero: it marks a rocket
}

void DesignShell() {
  // The index starts at 0 and moves before use, so the first design lands in slot 1; slot 49 is
  // followed by slot 0.
  shellRing.index = shellRing.index >= kShellRingSize - 1 ? 0 : shellRing.index + 1;
  ShellRecipe& shell = shellRing.recipes[shellRing.index];

  const float brightness = static_cast<float>(settings.gamma) * 0.1f;
  const int q = quality.shellComplexity;

  // The shell's character, one draw per row in this order (some rows draw
  // only when an earlier decision allows them).
  ShellDecisions d{};
  d.twoStage = chance(0.4f);
  d.secondBurst = chance(0.8f);
  // A condition tested before chance() can skip the draw, one tested after it cannot: dense costs
  // no draw in a two-stage shell, while trails below draws even when dense. Swapping the two forms
  // keeps the odds but shifts the sequence.
  d.dense = d.twoStage ? false : chance(0.1f);
  d.trails = chance(0.33f) && !d.dense;
  d.hangingTrails = d.trails ? chance(0.3f) : false;
  d.fluttering = chance(0.3f) && d.trails && !d.hangingTrails;
  d.thickTrails = d.trails ? (chance(0.5f) && !d.hangingTrails && !d.fluttering) : false;
  d.twinkle = d.hangingTrails ? true : chance(0.2f);
  d.cracklingTrail = (d.trails && !d.hangingTrails) ? chance(0.02f) : false;
  d.maxDensity = q == 6 && !d.twoStage;
  lastShellDecisions = d;

  slowLaunch = d.hangingTrails;

  Derived k{};
  k.extraLife = d.hangingTrails ? 3.0f : (d.thickTrails ? 1.0f : 0.0f);
  k.lifeShift = d.fluttering ? -1.0f : 0.0f;
  k.trailDensity = d.thickTrails ? 3 : (d.fluttering ? 2 : 1);
  k.q = q;

  Palette c{};
  c.white = {1.0f, 1.0f, 1.0f, 1.0f};
  c.c1 = drawColour();
  c.c2 = drawColour();
  c.gold = {0.7f, 0.4f, 0.0f, 1.0f};
  // The replacement comes before the scaling, so the gold in c2 is scaled by the brightness once,
  // like the other colours.
  if (!d.twoStage) c.c2 = c.gold;  // drawn all the same
  c.c3 = drawColour();
  c.white = scaled(c.white, brightness);
  c.c1 = scaled(c.c1, brightness);
  c.c2 = scaled(c.c2, brightness);
  c.gold = scaled(c.gold, brightness);
  c.c3 = scaled(c.c3, brightness);

  if (d.cracklingTrail)
    writeCrackling(shell, d, k, c);
  else
    writeRegular(shell, d, k, c);
}
