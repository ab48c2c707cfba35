#include <algorithm>
#include <set>

#include "fireworks/designer.h"
#include "fireworks_fixture.h"
#include "saver/settings.h"

namespace {

// Designs read the global settings and quality, so the fixture puts known values there and gives
// the old ones back afterwards. The ring index is reset but not restored, and the generator is
// left to the tests, which seed it themselves where they design shells.
class FireworksDesigner : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = settings;
    savedQuality = quality;
    // Gamma 10 gives a brightness factor of 1, so a drawn colour can be compared with the recipe
    // without scaling. Tests of brightness set their own gamma.
    settings.gamma = 10;
    quality.shellComplexity = 3;
    // Starting from 0 puts the first design in slot 1, because the index moves before the recipe
    // is written.
    shellRing.index = 0;
  }
  // GoogleTest runs this even after a failed ASSERT has ended the test body, so changed settings
  // do not leak into later tests.
  void TearDown() override {
    settings = saved;
    quality = savedQuality;
  }
  // The recipe of the latest DesignShell call, since the index stays on the slot just written.
  // This is a reference into the ring: a later design that wraps round to the slot overwrites it.
  const ShellRecipe& current() const { return shellRing.recipes[shellRing.index]; }

  Settings saved;
  QualityProfile savedQuality;
};

// The generator replayed from state s: the next random01 and randomRange.
float Replayed01(std::uint32_t& s) {
  // peekDraw reads the draw belonging to s without moving it, so the step to the next state must
  // follow. Because s is a reference, successive calls walk along the sequence.
  const int r = peekDraw(s);
  s = nextState(s);
  return r / 32768.0f;
}
float ReplayedRange(std::uint32_t& s, float lo, float hi) {
  const int r = peekDraw(s);
  s = nextState(s);
  // The factor is 1/32767, not the 1/32768 of Replayed01: a draw of 32767 reaches hi here but
  // stays just below 1 there. The two forms are therefore not interchangeable in a replay.
  return lo + static_cast<float>(r) * (hi - lo) * 3.0518509e-5f;
}

// Draws a design makes, from its decisions.
int expectedDraws(const ShellDecisions& d) {
  int n = 2;                                    // twoStage, secondBurst
  n += d.twoStage ? 0 : 1;                      // dense
  n += 1 + (d.trails ? 1 : 0);                  // trails, hangingTrails
  n += 1 + (d.trails ? 1 : 0);                  // fluttering, thickTrails
  n += d.hangingTrails ? 0 : 1;                 // twinkle
  n += (d.trails && !d.hangingTrails) ? 1 : 0;  // cracklingTrail
  n += 9;                                       // three drawn colours
  if (d.cracklingTrail) return n + 15;
  return n + 25 + (d.hangingTrails ? 4 : 0);  // a hanging trail draws its speed twice
}

TEST_F(FireworksDesigner, RingIndexAdvancesBeforeWritingAndWraps) {
  seedRandom(1);
  // The ring has 50 slots: call 50 lands on index 0 and call 51 on 1, so one call past the wrap is
  // enough to see it.
  for (int call = 1; call <= 51; ++call) {
    DesignShell();
    EXPECT_EQ(shellRing.index, call % 50) << "call " << call;
  }
}

TEST_F(FireworksDesigner, GammaScalesEveryColour) {
  for (int gamma : {10, 15, 5}) {
    settings.gamma = gamma;
    const float b = gamma * 0.1f;
    seedRandom(2024);
    // A crackling shell colours its rocket and stars by other rules, so designs are repeated until
    // a regular one comes up.
    do DesignShell();
    while (lastShellDecisions.cracklingTrail);
    const ShellRecipe& r = current();
    // A regular rocket is born white, so each of its channels equals the brightness itself: 1.5 at
    // gamma 15, 0.5 at gamma 5.
    EXPECT_FLOAT_EQ(r.rocket.birthColour.r, b);
    EXPECT_FLOAT_EQ(r.rocket.birthColour.b, b);
    EXPECT_FLOAT_EQ(r.rocketTrail.birthColour.g, b);
    EXPECT_FLOAT_EQ(r.subStars.deathColour.r, 0.7f * b);  // gold
    EXPECT_FLOAT_EQ(r.subStars.deathColour.g, 0.4f * b);
    // Both sides already carry the brightness, so the ratio stays 0.8 at every gamma. A flash
    // scaled twice, or not at all, would break it.
    EXPECT_FLOAT_EQ(r.burstFlash.birthColour.r, r.stars.birthColour.r * 0.8f);
  }
}

// Each column is a third of the one before, the minimum rounded up and the maximum down: 103 to
// 215 becomes 35 to 71, then 12 to 23. A dense shell adds 250 times Q to both ends, so 154 to 322
// at Q 3 becomes 904 to 1072.
TEST_F(FireworksDesigner, StarCountTable) {
  struct Row {
    int q;
    bool twoStage, dense;
    int plain[2], trails[2], thick[2];
  };
  // Single-stage shells at Q = 6 always have maximum density.
  const Row rows[] = {
      {2, true, false, {3, 15}, {1, 5}, {1, 1}},
      {2, false, false, {103, 215}, {35, 71}, {12, 23}},
      {2, false, true, {603, 715}, {201, 238}, {67, 79}},
      {3, true, false, {4, 22}, {2, 7}, {1, 2}},
      {3, false, false, {154, 322}, {52, 107}, {18, 35}},
      {3, false, true, {904, 1072}, {302, 357}, {101, 119}},
      {6, true, false, {7, 45}, {3, 15}, {1, 5}},
      {6, false, false, {607, 945}, {203, 315}, {68, 105}},
      {6, false, true, {2107, 2445}, {703, 815}, {235, 271}},
  };
  for (const Row& row : rows) {
    ShellDecisions d{};
    d.twoStage = row.twoStage;
    d.dense = row.dense;
    // RocketStarCounts takes the decisions as given, so the flag a real design would carry at Q 6
    // has to be set by hand here.
    d.maxDensity = row.q == 6 && !row.twoStage;
    const int* want[3] = {row.plain, row.trails, row.thick};
    // Column 0 has no trails, 1 has trails and 2 has thick trails, which also need the trails
    // flag.
    for (int t = 0; t < 3; ++t) {
      d.trails = t >= 1;
      d.thickTrails = t == 2;
      const StarCounts c = RocketStarCounts(d, row.q);
      EXPECT_EQ(c.min, want[t][0]) << "Q " << row.q << " column " << t;
      EXPECT_EQ(c.max, want[t][1]) << "Q " << row.q << " column " << t;
    }
  }
}

TEST_F(FireworksDesigner, DecisionFrequenciesAndDrawCounts) {
  for (int q : {3, 6}) {
    quality.shellComplexity = q;
    seedRandom(777 + q);
    const int n = 40000;
    int twoStage = 0, second = 0, dense = 0, trails = 0, hanging = 0, flutter = 0, thick = 0, twinkle = 0, crackle = 0,
        maxDensity = 0;
    std::set<int> drawCounts;
    for (int i = 0; i < n; ++i) {
      const std::uint32_t before = randomState();
      DesignShell();
      const ShellDecisions& d = lastShellDecisions;
      const int draws = drawsBetween(before, randomState(), 200);
      ASSERT_EQ(draws, expectedDraws(d)) << "design " << i;
      drawCounts.insert(draws);

      twoStage += d.twoStage, second += d.secondBurst, dense += d.dense, trails += d.trails;
      hanging += d.hangingTrails, flutter += d.fluttering, thick += d.thickTrails;
      twinkle += d.twinkle, crackle += d.cracklingTrail, maxDensity += d.maxDensity;

      // Rules that hold for every design.
      ASSERT_EQ(slowLaunch, d.hangingTrails);
      ASSERT_FALSE(d.twoStage && (d.dense || d.maxDensity));
      ASSERT_FALSE(d.dense && d.trails);
      ASSERT_FALSE(d.hangingTrails && (!d.twinkle || d.fluttering || d.thickTrails || d.cracklingTrail));
      ASSERT_FALSE((d.fluttering || d.thickTrails || d.cracklingTrail) && !d.trails);
      const ShellRecipe& r = current();
      if (!d.cracklingTrail) {
        const StarCounts c = RocketStarCounts(d, q);
        ASSERT_EQ(r.rocket.childCountMin, c.min);
        ASSERT_EQ(r.rocket.childCountMax, c.max);
        ASSERT_LE(r.stars.spreadMin, r.stars.spreadMax);
        ASSERT_LE(r.stars.spreadMax, kPi);
      }
    }
    // Four standard deviations of the rarer outcomes at n = 40000.
    const float tr = 0.33f * 0.94f;
    const struct {
      const char* name;
      int hits;
      float p;
    } rows[] = {
        {"twoStage", twoStage, 0.4f},
        {"secondBurst", second, 0.8f},
        {"dense", dense, 0.6f * 0.1f},
        {"trails", trails, tr},
        {"hangingTrails", hanging, tr * 0.3f},
        {"fluttering", flutter, tr * 0.7f * 0.3f},
        {"thickTrails", thick, tr * 0.7f * 0.7f * 0.5f},
        {"twinkle", twinkle, tr * 0.3f + (1 - tr * 0.3f) * 0.2f},
        {"cracklingTrail", crackle, tr * 0.7f * 0.02f},
        {"maxDensity", maxDensity, q == 6 ? 0.6f : 0.0f},
    };
    for (const auto& row : rows) {
      const float f = static_cast<float>(row.hits) / n;
      const float sigma = std::sqrt(std::max(row.p * (1 - row.p), 1e-6f) / n);
      EXPECT_NEAR(f, row.p, 4 * sigma + 1e-4f) << row.name << " at Q " << q;
    }
    EXPECT_GE(drawCounts.size(), 6u);
  }
}

// The first draws after the decisions, replayed: colours, then the rocket.
TEST_F(FireworksDesigner, RegularShellDrawsInListedOrder) {
  settings.gamma = 12;
  seedRandom(31);
  for (int shells = 0; shells < 200; ++shells) {
    // Read afresh for each shell, so a skipped crackling design cannot put the replay out of step.
    std::uint32_t s = randomState();
    DesignShell();
    const ShellDecisions& d = lastShellDecisions;
    if (d.cracklingTrail) continue;
    // What remains after taking off the colours and the later draws is the number of decision
    // draws: 40 - 9 - 25 = 6 for a plain single-stage shell.
    const int decisionDraws = expectedDraws(d) - 9 - 25 - (d.hangingTrails ? 4 : 0);
    for (int k = 0; k < decisionDraws; ++k) s = nextState(s);
    auto next01 = [&s]() { return Replayed01(s); };
    auto nextRange = [&s](float lo, float hi) { return ReplayedRange(s, lo, hi); };
    const float b = 1.2f;
    const ShellRecipe& r = current();
    const float c1r = next01() * b;
    // Green and blue are not compared here, but their draws must still be used up to reach the
    // next colour's red.
    next01(), next01();
    const float c2r = next01() * b;
    next01(), next01();
    const float c3r = next01() * b;
    next01(), next01();
    EXPECT_FLOAT_EQ(r.stars.birthColour.r, c1r);
    // The second colour is drawn for every shell but used by two-stage ones alone; otherwise the
    // sub stars are gold, with red 0.7 * 1.2 = 0.84.
    EXPECT_FLOAT_EQ(r.subStars.birthColour.r, d.twoStage ? c2r : 0.7f * b);
    EXPECT_FLOAT_EQ(r.extraStars.birthColour.r, c3r);
    // From here each comparison consumes a draw as it runs, so the order of these lines is part of
    // the test: z before x for the place, and z, y, x for the velocity.
    EXPECT_FLOAT_EQ(r.rocket.launchPosition.z, next01() * 20 - 10);
    EXPECT_FLOAT_EQ(r.rocket.launchPosition.x, next01() * 20 - 10);
    EXPECT_FLOAT_EQ(r.rocket.baseVelocity.z, next01() * 10 - 5);
    EXPECT_FLOAT_EQ(r.rocket.baseVelocity.y, nextRange(10, 20));
    EXPECT_FLOAT_EQ(r.rocket.baseVelocity.x, next01() * 10 - 5);
    EXPECT_FLOAT_EQ(r.stars.fuseMin, nextRange(0, 1.6f));
    EXPECT_FLOAT_EQ(r.stars.speedMin, next01() * 2 + 1);
    // Links of a regular shell.
    EXPECT_EQ(r.rocket.burstStyle, &r.stars);
    EXPECT_EQ(r.rocket.extraStyle, &r.burstFlash);
    EXPECT_EQ(r.stars.extraStyle, d.twoStage ? &r.starFlash : &r.smallFlash);
    // The chain of flashes ends at the shared empty style, not at a null link.
    EXPECT_EQ(r.smallFlash.burstStyle, &emptyStyle);
    return;
  }
  FAIL() << "no regular shell designed";
}

// Every field of a regular recipe after the rocket's draws: the bands of the
// three kinds of stars, the trails' lives and speeds (a hanging trail's speed
// is a second draw), and the fixed values that depend on the decisions.
TEST_F(FireworksDesigner, RegularShellFieldsFromTheRestOfItsDraws) {
  seedRandom(97);
  bool seen[5] = {};  // plain, dense, hanging, fluttering, thick
  for (int shells = 0; shells < 5000 && !(seen[0] && seen[1] && seen[2] && seen[3] && seen[4]); ++shells) {
    std::uint32_t s = randomState();
    DesignShell();
    const ShellDecisions& d = lastShellDecisions;
    if (d.cracklingTrail) continue;
    const int kind = d.dense ? 1 : d.hangingTrails ? 2 : d.fluttering ? 3 : d.thickTrails ? 4 : 0;
    if (seen[kind] && kind != 0) continue;
    seen[kind] = true;
    SCOPED_TRACE(::testing::Message() << "kind " << kind << " twoStage " << d.twoStage);
    const int decisionDraws = expectedDraws(d) - 9 - 25 - (d.hangingTrails ? 4 : 0);
    for (int k = 0; k < decisionDraws; ++k) s = nextState(s);
    auto next01 = [&s]() { return Replayed01(s); };
    auto nextRange = [&s](float lo, float hi) { return ReplayedRange(s, lo, hi); };
    Color4 c[3];
    for (Color4& col : c) col.r = next01(), col.g = next01(), col.b = next01();
    const Color4 gold(0.7f, 0.4f, 0.0f, 1);
    const Color4 c2 = d.twoStage ? c[1] : gold;
    for (int k = 0; k < 5; ++k) next01();  // the rocket's place and velocity
    nextRange(0, 1.6f);                    // the stars' fuse

    const ShellRecipe& r = current();
    const int q = quality.shellComplexity;
    const float C = d.dense ? 1.0f : 0.0f;
    const float extraLife = d.hangingTrails ? 3.0f : d.thickTrails ? 1.0f : 0.0f;
    const float lifeShift = d.fluttering ? -1.0f : 0.0f;
    const float density = d.thickTrails ? 3.0f : d.fluttering ? 2.0f : 1.0f;

    // Speed and spread bands, in the order stars, sub stars, extra stars.
    const ParticleStyle* stars[3] = {&r.stars, &r.subStars, &r.extraStars};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const float add = k == 0 ? 0.0f : C;
      const float speedMin = (next01() + add) * 2 + 1;
      EXPECT_FLOAT_EQ(stars[k]->speedMin, speedMin);
      EXPECT_FLOAT_EQ(stars[k]->speedMax, speedMin + next01() + 2 * add);
      const float spreadMin = next01() * kHalfPi;
      EXPECT_FLOAT_EQ(stars[k]->spreadMin, spreadMin);
      EXPECT_FLOAT_EQ(stars[k]->spreadMax, std::min(spreadMin + next01() * kPi, kPi));
      EXPECT_EQ(stars[k]->gravity, 0.5f);
      EXPECT_EQ(stars[k]->fuseMax, 2.0f);
      EXPECT_FLOAT_EQ(stars[k]->lifeMin, lifeShift + extraLife + (k == 0 ? 2.0f : 1.0f));
      EXPECT_FLOAT_EQ(stars[k]->lifeMax, lifeShift + extraLife + 2.5f);
      EXPECT_FLOAT_EQ(stars[k]->trailInterval, 0.24f / q / density);
      EXPECT_EQ(stars[k]->size, 1.0f);
      EXPECT_EQ(stars[k]->twinkles, d.twinkle);
      EXPECT_EQ(stars[k]->flutters, d.fluttering);
      EXPECT_EQ(stars[k]->emitsTrail, d.trails);
    }
    EXPECT_EQ(r.subStars.fuseMin, 1.0f);
    EXPECT_EQ(r.extraStars.fuseMin, 1.0f);
    EXPECT_EQ(r.stars.childCountMax, d.trails ? 25 * q / 3 : 25 * q);
    EXPECT_EQ(r.stars.halo, d.twoStage);
    EXPECT_EQ(r.rocket.gravity, 1.0f);
    EXPECT_EQ(r.rocket.fuseMax, 2.5f);
    EXPECT_EQ(r.rocket.lifeMax, 2.5f);
    EXPECT_FLOAT_EQ(r.rocket.trailInterval, 0.06f / q / density);
    EXPECT_TRUE(r.rocket.halo);

    // Trails: the rocket's speed, then life and speed of each star trail.
    auto trailSpeed = [&]() {
      const float first = nextRange(0.1f, 0.4f);
      return d.hangingTrails ? nextRange(0.01f, 0.04f) : first;
    };
    EXPECT_FLOAT_EQ(r.rocketTrail.speedMin, trailSpeed());
    EXPECT_FLOAT_EQ(r.rocketTrail.lifeMin, 0.25f * extraLife + 1.9f);
    EXPECT_FLOAT_EQ(r.rocketTrail.lifeMax, 0.25f * extraLife + 1.9f);
    EXPECT_EQ(r.rocketTrail.size, 1.12f);
    EXPECT_FALSE(r.rocketTrail.twinkles);
    const ParticleStyle* trails[3] = {&r.starTrail, &r.subStarTrail, &r.extraStarTrail};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const float life = nextRange(0.5f, 2.0f) + extraLife;
      EXPECT_FLOAT_EQ(trails[k]->lifeMin, life);
      EXPECT_FLOAT_EQ(trails[k]->lifeMax, life);
      EXPECT_FLOAT_EQ(trails[k]->speedMin, trailSpeed());
      EXPECT_EQ(trails[k]->size, 0.64f);
      EXPECT_EQ(trails[k]->twinkles, d.twinkle);
    }
    for (const ParticleStyle* t : {&r.rocketTrail, &r.starTrail, &r.subStarTrail, &r.extraStarTrail}) {
      EXPECT_EQ(t->trailInterval, 0.0f);
      EXPECT_EQ(t->gravity, 0.0f);
    }
    EXPECT_EQ(s, randomState());  // the last draw of the design

    // The flags that shape the display, and the links the particles follow.
    EXPECT_TRUE(r.rocket.bursts);
    EXPECT_EQ(r.rocket.secondBurst, d.secondBurst);
    EXPECT_EQ(r.rocket.emitsTrail, d.trails);
    EXPECT_EQ(r.rocket.size, 1.0f);
    EXPECT_EQ(r.stars.bursts, d.twoStage);
    EXPECT_FALSE(r.subStars.bursts);
    EXPECT_FALSE(r.extraStars.bursts);
    for (const ParticleStyle* st : stars) EXPECT_EQ(st->childCountMin, 0);
    EXPECT_EQ(r.rocket.burstStyle, &r.stars);
    EXPECT_EQ(r.rocket.secondBurstStyle, &r.extraStars);
    EXPECT_EQ(r.rocket.trailStyle, &r.rocketTrail);
    EXPECT_EQ(r.stars.burstStyle, &r.subStars);
    EXPECT_EQ(r.stars.trailStyle, &r.starTrail);
    EXPECT_EQ(r.subStars.trailStyle, &r.subStarTrail);
    EXPECT_EQ(r.extraStars.trailStyle, &r.extraStarTrail);

    // Birth and death colours of the bodies and their trails (gamma 10).
    const Color4 white(1, 1, 1, 1);
    const struct {
      const ParticleStyle* style;
      Color4 birth, death;
    } looks[] = {{&r.rocket, white, c[0]},    {&r.stars, c[0], c2},           {&r.subStars, c2, gold},
                 {&r.extraStars, c[2], gold}, {&r.rocketTrail, white, c[0]},  {&r.starTrail, c[0], c2},
                 {&r.subStarTrail, c2, gold}, {&r.extraStarTrail, c[2], gold}};
    for (const auto& look : looks) {
      SCOPED_TRACE(look.style - &r.rocket);
      EXPECT_FLOAT_EQ(look.style->birthColour.r, look.birth.r);
      EXPECT_FLOAT_EQ(look.style->birthColour.g, look.birth.g);
      EXPECT_FLOAT_EQ(look.style->birthColour.b, look.birth.b);
      EXPECT_FLOAT_EQ(look.style->deathColour.r, look.death.r);
      EXPECT_FLOAT_EQ(look.style->deathColour.g, look.death.g);
      EXPECT_FLOAT_EQ(look.style->deathColour.b, look.death.b);
    }

    // Flashes: no draws.
    struct Flash {
      const ParticleStyle* style;
      float life, size;
      Color4 colour;
    };
    auto times = [](Color4 col, float f) { return Color4(col.r * f, col.g * f, col.b * f, 1); };
    const Flash flashes[3] = {{&r.burstFlash, 0.4f, 49.0f, times(c[0], 0.8f)},
                              {&r.starFlash, 0.4f, 13.5f, times(c2, 0.5f)},
                              {&r.smallFlash, 0.1f, 3.0f, times(c2, 0.5f)}};
    for (const Flash& f : flashes) {
      EXPECT_EQ(f.style->speedMin, 2.0f);
      EXPECT_EQ(f.style->speedMax, 1.9f);
      EXPECT_EQ(f.style->spreadMin, kHalfPi);
      EXPECT_EQ(f.style->spreadMax, kHalfPi);
      EXPECT_EQ(f.style->fuseMin, 1.0f);
      EXPECT_EQ(f.style->fuseMax, 2.0f);
      EXPECT_EQ(f.style->lifeMin, f.life);
      EXPECT_EQ(f.style->lifeMax, f.life);
      EXPECT_EQ(f.style->size, f.size);
      EXPECT_TRUE(f.style->fadingGlow);
      EXPECT_EQ(f.style->gravity, 0.0f);
      EXPECT_FLOAT_EQ(f.style->birthColour.r, f.colour.r);
      EXPECT_FLOAT_EQ(f.style->birthColour.g, f.colour.g);
      EXPECT_FLOAT_EQ(f.style->deathColour.b, f.colour.b);
    }
  }
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(seen[k]) << "kind " << k;
}

// One crackling shell that twinkles and one that does not.
TEST_F(FireworksDesigner, CracklingShellDrawsInListedOrder) {
  seedRandom(5);
  bool seen[2] = {};
  // By the frequencies tested above, about 1 shell in 230 crackles and a fifth of those twinkle.
  // That makes some 17 twinkling ones in 20000 designs, enough to find both kinds.
  for (int shells = 0; shells < 20000 && !(seen[0] && seen[1]); ++shells) {
    std::uint32_t s = randomState();
    DesignShell();
    const ShellDecisions& d = lastShellDecisions;
    if (!d.cracklingTrail || seen[d.twinkle]) continue;
    seen[d.twinkle] = true;
    SCOPED_TRACE(d.twinkle ? "twinkling" : "steady");
    EXPECT_FALSE(slowLaunch);
    // Passes over the decisions: 33 - 15 - 9 = 9 draws for a single-stage shell, 8 for a two-stage
    // one.
    for (int k = 0; k < expectedDraws(d) - 15 - 9; ++k) s = nextState(s);
    // The rocket is born in the first drawn colour.
    Color4 c1;
    c1.r = Replayed01(s);
    c1.g = Replayed01(s);
    c1.b = Replayed01(s);
    // The second and third colours are not replayed; the links between birth and death colours at
    // the end stand in for them.
    for (int k = 0; k < 6; ++k) s = nextState(s);
    auto next01 = [&s]() { return Replayed01(s); };
    auto nextRange = [&s](float lo, float hi) { return ReplayedRange(s, lo, hi); };
    const ShellRecipe& r = current();
    EXPECT_FLOAT_EQ(r.rocket.launchPosition.z, next01() * 20 - 10);
    EXPECT_FLOAT_EQ(r.rocket.launchPosition.x, next01() * 20 - 10);
    EXPECT_FLOAT_EQ(r.rocket.baseVelocity.z, nextRange(-15, 15));
    EXPECT_FLOAT_EQ(r.rocket.baseVelocity.y, nextRange(10, 30));
    EXPECT_FLOAT_EQ(r.rocket.baseVelocity.x, nextRange(-15, 15));
    // Three draws that no comparison here uses, but the trail speed after them depends on their
    // being counted. The two further down are passed over for the same reason.
    for (int k = 0; k < 3; ++k) nextRange(-1, 1);
    EXPECT_FLOAT_EQ(r.rocketTrail.speedMin, nextRange(0.1f, 1.5f));
    next01(), next01();
    const float sparkLife = nextRange(0.2f, 1.5f);
    EXPECT_FLOAT_EQ(r.starTrail.lifeMin, sparkLife);
    EXPECT_FLOAT_EQ(r.starTrail.lifeMax, sparkLife);
    EXPECT_FLOAT_EQ(r.starTrail.speedMin, nextRange(0.5f, 1.5f));
    // The sparks' band is at most a quarter turn wide.
    const float spreadMin = next01() * kHalfPi;
    EXPECT_FLOAT_EQ(r.starTrail.spreadMin, spreadMin);
    EXPECT_FLOAT_EQ(r.starTrail.spreadMax, std::min(spreadMin + next01() * kHalfPi, kPi));
    // Equal states mean that the replay made exactly as many draws as the design, so the fixed
    // fields below take none.
    EXPECT_EQ(s, randomState());
    EXPECT_EQ(r.rocket.trailStyle, &r.rocketTrail);
    // Here the rocket itself never bursts. Its trail particles do, each into up to 9 * Q sparks,
    // 27 at Q 3, which use the starTrail style.
    EXPECT_EQ(r.rocketTrail.burstStyle, &r.starTrail);
    EXPECT_FALSE(r.rocket.bursts);
    EXPECT_EQ(r.rocketTrail.childCountMax, 9 * quality.shellComplexity);

    // The fixed fields.
    const int q = quality.shellComplexity;
    EXPECT_EQ(r.rocket.gravity, 6.0f);
    EXPECT_TRUE(r.rocket.emitsTrail);
    EXPECT_TRUE(r.rocket.halo);
    EXPECT_EQ(r.rocket.lifeMin, 2.5f);
    EXPECT_EQ(r.rocket.lifeMax, 2.5f);
    EXPECT_FLOAT_EQ(r.rocket.trailInterval, 0.06f / q);
    EXPECT_EQ(r.rocket.size, 1.0f);
    EXPECT_EQ(r.rocket.childCountMin, 1);
    EXPECT_EQ(r.rocket.childCountMax, 1);
    EXPECT_TRUE(r.rocketTrail.bursts);
    EXPECT_EQ(r.rocketTrail.gravity, 0.0f);
    EXPECT_EQ(r.rocketTrail.fuseMin, 0.0f);
    EXPECT_EQ(r.rocketTrail.fuseMax, 1.5f);
    EXPECT_EQ(r.rocketTrail.lifeMin, 1.5f);
    EXPECT_EQ(r.rocketTrail.lifeMax, 1.5f);
    EXPECT_EQ(r.rocketTrail.size, 1.4f);
    EXPECT_EQ(r.rocketTrail.childCountMin, 0);
    EXPECT_EQ(r.starTrail.speedMax, 0.0f);
    EXPECT_EQ(r.starTrail.size, 0.8f);
    EXPECT_EQ(r.starTrail.gravity, 0.0f);
    EXPECT_EQ(r.starTrail.twinkles, d.twinkle);
    EXPECT_FALSE(r.starTrail.bursts);
    // Colours: the rocket C1 to C2, its trail C2 to C3, the sparks C3 to gold.
    EXPECT_EQ(r.rocket.deathColour.r, r.rocketTrail.birthColour.r);
    EXPECT_EQ(r.rocketTrail.deathColour.g, r.starTrail.birthColour.g);
    EXPECT_FLOAT_EQ(r.starTrail.deathColour.r, 0.7f);
    EXPECT_FLOAT_EQ(r.starTrail.deathColour.g, 0.4f);
    EXPECT_FLOAT_EQ(r.rocket.birthColour.r, c1.r);
    EXPECT_FLOAT_EQ(r.rocket.birthColour.g, c1.g);
    EXPECT_FLOAT_EQ(r.rocket.birthColour.b, c1.b);
  }
  // Without this the test would pass with nothing compared if the loop ran out before finding both
  // kinds.
  EXPECT_TRUE(seen[0] && seen[1]) << "no crackling shell of each kind designed";
}

}  // namespace
