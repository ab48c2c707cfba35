#include <algorithm>
#include <cstring>

#include "fireworks/update.h"
#include "fireworks_fixture.h"

namespace {

class FireworksUpdate : public FireworksTest {
 protected:
  void SetUp() override {
    FireworksTest::SetUp();
    trail = ParticleStyle{};
    trail.lifeMax = trail.lifeMin = 10;
    trail.speedMin = 0.2f;
    shedder = ParticleStyle{};
    shedder.gravity = 1;
    shedder.emitsTrail = 1;
    shedder.trailInterval = 0.25f;
    shedder.trailStyle = &trail;
    shedder.birthColour = {1, 0.5f, 0.25f, 1};
    shedder.deathColour = {0, 0, 1, 1};
  }
  ParticleStyle trail, shedder;
};

TEST_F(FireworksUpdate, ZeroStepOnlyRecomputesColour) {
  ParticleStyle s = shedder;
  s.emitsTrail = 0;
  s.flutters = 1;
  Particle& p = addParticle(s, {1, 2, 3}, {4, 5, 6}, 3, 1);
  p.flutter = {1, 1, 1};
  p.trailTimer = 0.3f;
  Particle before = p;
  UpdateParticles(0);
  ASSERT_EQ(particlePool.count, 1);
  EXPECT_EQ(std::memcmp(&p.position, &before.position, sizeof(Vec3)), 0);
  EXPECT_EQ(std::memcmp(&p.velocity, &before.velocity, sizeof(Vec3)), 0);
  EXPECT_EQ(p.age, before.age);
  EXPECT_EQ(p.trailTimer, before.trailTimer);
  // Two thirds of the life remain: two thirds birth, one third death colour.
  EXPECT_FLOAT_EQ(p.colour.r, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.colour.b, 2.0f / 3.0f * 0.25f + 1.0f / 3.0f);
}

// The colour from the part of the life ahead before this step's ageing, r:
// b (r birth + (1 - r) death) with b = min(1, 3 r), so it fades over the last
// third; a trail shedder keeps b x its birth colour.
TEST_F(FireworksUpdate, ColourFollowsTheLifeAheadAndFadesOverTheLastThird) {
  struct Case {
    const char* name;
    bool sheds;
    float life, age, dt;
  };
  const Case cases[] = {
      {"two thirds ahead", false, 3, 1, 0.5f},
      {"a quarter ahead", false, 2, 1.5f, 0.1f},
      {"a sixth ahead", false, 3, 2.5f, 0.25f},
      {"shedder, a sixth ahead", true, 3, 2.5f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearPool();
    ParticleStyle s = shedder;
    s.emitsTrail = c.sheds;
    addParticle(s, {0, 0, 0}, {0, 0, 0}, c.life, c.age);  // sheds nothing yet
    UpdateParticles(c.dt);
    ASSERT_EQ(particlePool.count, 1);
    const Color4& got = particlePool.particles[0].colour;
    const float r = (c.life - c.age) / c.life;
    const float b = std::min(1.0f, 3.0f * r);
    const float birth[3] = {s.birthColour.r, s.birthColour.g, s.birthColour.b};
    const float death[3] = {s.deathColour.r, s.deathColour.g, s.deathColour.b};
    const float channel[3] = {got.r, got.g, got.b};
    for (int k = 0; k < 3; ++k) {
      const float want = c.sheds ? b * birth[k] : b * (r * birth[k] + (1 - r) * death[k]);
      EXPECT_FLOAT_EQ(channel[k], want) << "channel " << k;
    }
  }
}

// A trail particle starts on the stretch its parent covered in this step:
// w x where the parent is + (1 - w) x where it was dt earlier.
TEST_F(FireworksUpdate, TrailStartsOnTheStretchCoveredThisStep) {
  shedder.gravity = 0;
  Particle& p = addParticle(shedder, {0, 10, 0}, {0, 4, 0}, 5, 0);
  p.trailTimer = 0.05f;
  randomOffsets[1] = {0, 0, 0};  // the trail particle itself stays where it starts
  const float w = peekDraw(randomState()) / 32768.0f;
  const float dt = 0.1f;
  UpdateParticles(dt);
  ASSERT_EQ(particlePool.count, 2);
  const Particle& parent = particlePool.particles[0];
  const float back = parent.position.y - parent.velocity.y * dt;
  EXPECT_NEAR(particlePool.particles[1].position.y, w * parent.position.y + (1 - w) * back, 1e-5f);
}

TEST_F(FireworksUpdate, LongStepShedsSeveralTrailParticles) {
  Particle& p = addParticle(shedder, {0, 10, 0}, {0, 4, 0}, 5, 0);
  p.trailTimer = 0;
  UpdateParticles(1.0f);
  EXPECT_EQ(particlePool.particles[0].trailTimer, 0.0f);
  ASSERT_EQ(particlePool.count, 5);
  for (int i = 1; i < 5; ++i) {
    const Particle& t = particlePool.particles[i];
    EXPECT_TRUE(t.isTrail);
    EXPECT_EQ(t.age, 1.0f);  // appended and updated in the same pass
  }
  // A trail-shedding particle keeps its birth colour and only fades.
  EXPECT_FLOAT_EQ(particlePool.particles[0].colour.g, 0.5f);
}

TEST_F(FireworksUpdate, TrailLoopIsBoundedForUnusableInterval) {
  shedder.trailInterval = 0;
  Particle& p = addParticle(shedder, {0, 10, 0}, {0, 4, 0}, 5, 0);
  p.trailTimer = 0;
  UpdateParticles(0.5f);
  EXPECT_EQ(particlePool.count, 1 + kMaxTrailsPerStep);
}

// Gravity first, then drag 0.9 a second (not for trail particles), then flutter.
TEST_F(FireworksUpdate, GravityDragAndFlutter) {
  struct Case {
    const char* name;
    bool isTrail, flutters;
  };
  const Case cases[] = {{"star", false, false}, {"trail particle", true, false}, {"fluttering star", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearPool();
    ParticleStyle s = trail;
    s.gravity = 2;
    s.flutters = c.flutters;
    Particle& p = addParticle(s, {0, 0, 0}, {3, 4, -1}, 10, 0);
    p.isTrail = c.isTrail;
    p.flutter = {1, 2, 3};
    const float dt = 0.25f;
    UpdateParticles(dt);
    const float drag = c.isTrail ? 1.0f : 1.0f - 0.9f * dt;
    const float fy = c.flutters ? dt * 2.0f : 0.0f;
    const float fz = c.flutters ? dt * 3.0f : 0.0f;
    EXPECT_EQ(p.velocity.x, drag * 3.0f + (c.flutters ? dt * 1.0f : 0.0f));
    EXPECT_EQ(p.velocity.y, drag * (4.0f - dt * 2.0f) + fy);
    EXPECT_EQ(p.velocity.z, drag * -1.0f + fz);
    EXPECT_EQ(p.position.y, dt * 4.0f);  // moved with the previous velocity
  }
}

struct BurstScene {
  ParticleStyle rocket, star, flash;
};

void makeBurstScene(BurstScene& s) {
  s.star = ParticleStyle{};
  s.star.speedMin = s.star.speedMax = 2;
  s.star.spreadMax = kPi;
  s.star.lifeMin = s.star.lifeMax = 4;
  s.flash = s.star;
  s.flash.fadingGlow = 1;
  s.rocket = ParticleStyle{};
  s.rocket.gravity = 1;
  s.rocket.bursts = 1;
  s.rocket.childCountMin = 1;
  s.rocket.halo = 1;
  s.rocket.burstStyle = &s.star;
  s.rocket.extraStyle = &s.flash;
  s.rocket.birthColour = {1, 1, 1, 1};
}

TEST_F(FireworksUpdate, BurstSpawnsChildrenCompanionsAndFlashInSameFrame) {
  BurstScene s;
  makeBurstScene(s);
  Particle& r = addParticle(s.rocket, {0, 20, 0}, {0, 3, 0}, 6, 0);
  r.fuse = 0.01f;
  r.childCount = 100;
  r.secondChildCount = 40;  // no second burst in this style
  r.hasLight = 1;
  particlePool.lightBindings[0] = {true, AddLight(renderer, LightRecord{}), 0};
  UpdateParticles(0.02f);

  ASSERT_EQ(particlePool.count, 1 + 201);
  int stars = 0, companions = 0, flashes = 0;
  for (int i = 1; i < particlePool.count; ++i) {
    const Particle& c = particlePool.particles[i];
    EXPECT_EQ(c.age, 0.02f) << i;
    stars += c.style == &s.star;
    companions += c.style == &companionStyle;
    flashes += c.style == &s.flash;
  }
  EXPECT_EQ(stars, 100);
  EXPECT_EQ(companions, 100);
  EXPECT_EQ(flashes, 1);
  // The light went from the rocket to its flash, the last particle spawned.
  EXPECT_TRUE(particlePool.lightBindings[0].inUse);
  EXPECT_EQ(particlePool.lightBindings[0].particleIndex, 201);
  EXPECT_TRUE(particlePool.particles[201].hasLight);

  // The burst rocket stays frozen while gravity and drag go on.
  const Vec3 at = particlePool.particles[0].position;
  const Vec3 v = particlePool.particles[0].velocity;
  UpdateParticles(0.1f);
  const Particle& frozen = particlePool.particles[0];
  EXPECT_TRUE(frozen.hasBurst);
  EXPECT_EQ(frozen.position.y, at.y);
  EXPECT_LT(frozen.velocity.y, v.y);
}

// Children, then the second burst, then one companion per child, the flash last.
TEST_F(FireworksUpdate, BurstSpawnsInOrder) {
  BurstScene s;
  makeBurstScene(s);
  ParticleStyle second = s.star;
  s.rocket.secondBurst = 1;
  s.rocket.secondBurstStyle = &second;
  Particle& r = addParticle(s.rocket, {0, 20, 0}, {0, 3, 0}, 6, 0);
  r.fuse = 0.01f;
  r.childCount = 3;
  r.secondChildCount = 2;
  UpdateParticles(0.02f);
  const ParticleStyle* want[] = {&s.star,         &s.star,         &s.star,         &second, &second,
                                 &companionStyle, &companionStyle, &companionStyle, &s.flash};
  ASSERT_EQ(particlePool.count, 1 + 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(particlePool.particles[1 + i].style, want[i]) << i;
  // The rocket rose without a light; its flash takes a free one all the same.
  EXPECT_TRUE(particlePool.particles[9].hasLight);
  EXPECT_EQ(LightsInUse(renderer), 1);
}

TEST_F(FireworksUpdate, StarWithoutRocketMarkIsRemovedAtBurst) {
  for (bool isTrail : {false, true}) {
    SCOPED_TRACE(isTrail ? "trail particle" : "star");
    clearPool();
    BurstScene s;
    makeBurstScene(s);
    s.rocket.childCountMin = 0;
    Particle& r = addParticle(s.rocket, {0, 20, 0}, {0, 3, 0}, 6, 0);
    r.isTrail = isTrail;
    r.fuse = 0;
    r.childCount = 3;
    UpdateParticles(0.1f);
    // Three stars, three companions and, unless it is a trail particle, a
    // flash; one of the record moved into the hole was not updated in this frame.
    ASSERT_EQ(particlePool.count, isTrail ? 6 : 7);
    // Only a rocket's flash takes a light.
    EXPECT_EQ(LightsInUse(renderer), 0);
    for (int i = 0; i < particlePool.count; ++i) EXPECT_FALSE(particlePool.particles[i].hasLight);
    int notUpdated = 0;
    for (int i = 0; i < particlePool.count; ++i) notUpdated += particlePool.particles[i].age == 0;
    EXPECT_EQ(notUpdated, 1);
    EXPECT_EQ(particlePool.particles[0].age, 0.0f);
  }
}

TEST_F(FireworksUpdate, DeathMovesLastRecordInWithoutUpdatingIt) {
  ParticleStyle s = trail;
  addParticle(s, {0, 0, 0}, {1, 0, 0}, 1, 0.95f);
  addParticle(s, {5, 0, 0}, {1, 0, 0}, 2, 0.5f);
  UpdateParticles(0.1f);
  ASSERT_EQ(particlePool.count, 1);
  EXPECT_EQ(particlePool.particles[0].position.x, 5);
  EXPECT_EQ(particlePool.particles[0].age, 0.5f);
  UpdateParticles(0.1f);
  EXPECT_FLOAT_EQ(particlePool.particles[0].position.x, 5.1f);
}

TEST_F(FireworksUpdate, NoLifetimeGivesNoNaN) {
  ParticleStyle s = shedder;
  Particle& p = addParticle(s, {0, 0, 0}, {0, 0, 0}, 0, 0);
  p.trailTimer = 0;
  UpdateParticles(0.3f);
  for (int i = 0; i < particlePool.count; ++i) {
    EXPECT_TRUE(finite(particlePool.particles[i].colour)) << i;
    EXPECT_TRUE(finite(particlePool.particles[i].position)) << i;
    EXPECT_TRUE(std::isfinite(particlePool.particles[i].life)) << i;
  }
}

}  // namespace
