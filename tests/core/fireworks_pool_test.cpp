#include "fireworks/directions.h"
#include "fireworks_fixture.h"

namespace {

class FireworksPool : public FireworksTest {
 protected:
  void SetUp() override {
    FireworksTest::SetUp();
    rocket = ParticleStyle{};
    rocket.baseVelocity = {1, 15, -2};
    rocket.launchPosition = {3, 0, 4};
    rocket.fuseMax = 2.5f;
    rocket.lifeMax = 2.5f;
    rocket.birthColour = {0.5f, 0.25f, 1.0f, 0.75f};
    rocket.childCountMin = 10;
    rocket.childCountMax = 20;
    star = ParticleStyle{};
    star.speedMin = 1;
    star.speedMax = 2;
    star.spreadMax = kPi;
    star.lifeMin = 1;
    star.lifeMax = 3;
  }
  ParticleStyle rocket, star;
};

TEST_F(FireworksPool, LaunchFillsRecordCountsAndLight) {
  rocket.fuseMin = 1.0f;  // a launch takes the maxima
  rocket.lifeMin = 2.0f;
  rocket.lifeMax = 3.5f;
  Launch(particlePool, rocket);
  ASSERT_EQ(particlePool.count, 1);
  const Particle& p = particlePool.particles[0];
  EXPECT_TRUE(p.alive && p.hasLight && !p.hasBurst && !p.isTrail);
  EXPECT_EQ(p.position.x, 3);
  EXPECT_EQ(p.velocity.y, 15);
  EXPECT_FLOAT_EQ(p.trailTimer, 0.02f);
  EXPECT_EQ(p.fuse, 2.5f);
  EXPECT_EQ(p.life, 3.5f);
  EXPECT_EQ(p.age, 0.0f);
  EXPECT_EQ(p.colour.a, 0.75f);
  EXPECT_EQ(p.style, &rocket);
  EXPECT_GE(p.childCount, 10);
  EXPECT_LE(p.childCount, 20);
  EXPECT_GE(p.secondChildCount, 5);
  EXPECT_LE(p.secondChildCount, 10);

  const LightBinding& b = particlePool.lightBindings[0];
  ASSERT_TRUE(b.inUse);
  EXPECT_EQ(b.particleIndex, 0);
  const LightRecord& l = renderer.lights[b.lightIndex];
  EXPECT_TRUE(l.inUse);
  EXPECT_EQ(l.position.x, 0);
  EXPECT_EQ(l.position.y, 60);
  EXPECT_EQ(l.position.z, 0);
  EXPECT_EQ(l.colour.r, 1.0f);
  EXPECT_EQ(l.colour.g, 0.5f);
  EXPECT_EQ(l.colour.b, 2.0f);
  EXPECT_EQ(l.ambientFactor, 0);
  EXPECT_FLOAT_EQ(l.quadraticAttenuation, 0.2f);
  EXPECT_EQ(l.constantAttenuation, 1);
  EXPECT_EQ(l.linearAttenuation, 0);

  // The flash's light differs only in its attenuation.
  AttachLight(particlePool, 0);
  EXPECT_FLOAT_EQ(renderer.lights[particlePool.lightBindings[1].lightIndex].quadraticAttenuation, 0.08f);
}

TEST_F(FireworksPool, ChildCountsFollowTheIntegerFormulas) {
  // First the top draw, 32767, as each of the three: it reaches the top of
  // the range (divisor 32767) but adds only 49 (divisor 32768).
  std::uint32_t edges[3] = {};
  for (int k = 0; k < 3; ++k) {
    std::uint32_t s = 0;
    for (;; ++s) {
      std::uint32_t at = s;
      for (int skip = 0; skip < k; ++skip) at = nextState(at);
      if (peekDraw(at) == 32767) break;
    }
    edges[k] = s;
  }
  for (int i = 0; i < 300; ++i) {
    if (i < 6) seedRandom(edges[i % 3]);
    const std::uint32_t s = randomState();
    const int r = peekDraw(s), r1 = peekDraw(nextState(s)), r2 = peekDraw(nextState(nextState(s)));
    rocket.secondBurst = i < 6 ? i >= 3 : i % 2;
    Launch(particlePool, rocket);
    const Particle& p = particlePool.particles[particlePool.lastSpawned];
    EXPECT_EQ(p.childCount, 10 + r * 10 / 32767);
    EXPECT_EQ(p.secondChildCount, (10 + r2 * 10 / 32767) / 2 + (rocket.secondBurst ? 50 * r1 / 32768 : 0));
    Remove(particlePool, particlePool.lastSpawned);
  }
  rocket.childCountMin = rocket.childCountMax = 7;
  star.childCountMin = star.childCountMax = 7;
  Launch(particlePool, rocket);
  SpawnChild(particlePool, particlePool.particles[0], star);
  SpawnTrail(particlePool, particlePool.particles[0], star);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(particlePool.particles[i].childCount, 7);
}

TEST_F(FireworksPool, FullPoolOverwritesLastRecord) {
  addParticle(star, {}, {0, 1, 0}, 1);
  particlePool.count = kPoolCapacity;
  particlePool.particles[kPoolCapacity - 1].position = {9, 9, 9};
  SpawnChild(particlePool, particlePool.particles[0], star);
  EXPECT_EQ(particlePool.count, kPoolCapacity);
  EXPECT_EQ(particlePool.lastSpawned, kPoolCapacity - 1);
  EXPECT_EQ(particlePool.particles[kPoolCapacity - 1].position.x, 0);

  // The parent is the last record: its child replaces it, from its old state
  // (its place one step back, its age and life), not from what the spawn has
  // already written over it.
  Particle& last = particlePool.particles[kPoolCapacity - 1];
  last.position = {5, 6, 7};
  last.velocity = {0, 2, 0};
  last.age = 1;
  last.life = 2;
  particlePool.frameTime = 0.5f;
  randomOffsets[1] = {0, 4, 0};  // the trail's own velocity: (0, 4, 0) at speed 1
  const float w = peekDraw(randomState()) / 32768.0f;
  SpawnTrail(particlePool, last, star);
  EXPECT_EQ(particlePool.count, kPoolCapacity);
  EXPECT_TRUE(last.isTrail);
  EXPECT_EQ(last.velocity.y, 4.0f);
  EXPECT_EQ(last.position.x, 5);
  EXPECT_FLOAT_EQ(last.position.y, w * 6.0f + (1.0f - w) * 5.0f);
  EXPECT_FLOAT_EQ(last.life, 3.0f * (1.0f - 0.8f * 1.0f / 2.0f));
  EXPECT_EQ(last.age, 0.0f);
}

TEST_F(FireworksPool, RemoveMovesLastRecordAndItsLight) {
  Launch(particlePool, rocket);                               // 0, light binding 0
  SpawnChild(particlePool, particlePool.particles[0], star);  // 1
  rocket.launchPosition = {-8, 0, 0};
  Launch(particlePool, rocket);  // 2, light binding 1
  const int light2 = particlePool.lightBindings[1].lightIndex;

  Remove(particlePool, 0);
  EXPECT_EQ(particlePool.count, 2);
  EXPECT_EQ(particlePool.particles[0].position.x, -8);  // the last record moved in
  EXPECT_FALSE(particlePool.lightBindings[0].inUse);
  EXPECT_EQ(LightsInUse(renderer), 1);
  ASSERT_TRUE(particlePool.lightBindings[1].inUse);
  EXPECT_EQ(particlePool.lightBindings[1].particleIndex, 0);
  EXPECT_EQ(particlePool.lightBindings[1].lightIndex, light2);

  // Removing the last live particle copies it onto itself.
  Remove(particlePool, 1);
  EXPECT_EQ(particlePool.count, 1);
  EXPECT_EQ(particlePool.lightBindings[1].particleIndex, 0);
  Remove(particlePool, 0);
  EXPECT_EQ(particlePool.count, 0);
  EXPECT_EQ(LightsInUse(renderer), 0);
}

// A spawn into a full pool replaces the lit particle in the last record; its
// binding follows the newcomer and must still be given back when that dies,
// whether it dies in place or after being moved.
TEST_F(FireworksPool, ALightOfAReplacedParticleIsNotStranded) {
  for (bool movedFirst : {false, true}) {
    SCOPED_TRACE(movedFirst ? "moved, then removed" : "removed in place");
    particlePool.count = kPoolCapacity - 1;
    Launch(particlePool, rocket);  // record 37999, with a light
    ASSERT_EQ(LightsInUse(renderer), 1);
    SpawnChild(particlePool, particlePool.particles[0], star);  // replaces it
    ASSERT_FALSE(particlePool.particles[kPoolCapacity - 1].hasLight);
    int at = kPoolCapacity - 1;
    if (movedFirst) {
      Remove(particlePool, 5);  // the newcomer moves into the hole
      at = 5;
      ASSERT_TRUE(particlePool.lightBindings[0].inUse);
      EXPECT_EQ(particlePool.lightBindings[0].particleIndex, at);
    }
    Remove(particlePool, at);
    EXPECT_FALSE(particlePool.lightBindings[0].inUse);
    EXPECT_EQ(LightsInUse(renderer), 0);
    particlePool.count = 0;
  }
}

TEST_F(FireworksPool, RunningOutOfBindingsAndOfLightSlots) {
  for (int i = 0; i < kLightBindings; ++i) Launch(particlePool, rocket);
  Launch(particlePool, rocket);
  EXPECT_FALSE(particlePool.particles[8].hasLight);
  AttachLight(particlePool, 8);
  EXPECT_FALSE(particlePool.particles[8].hasLight);

  // A full light table answers 9: the binding keeps it, and nothing shows.
  clearPool();
  for (int i = 0; i < 8; ++i) AddLight(renderer, LightRecord{});
  Launch(particlePool, rocket);
  EXPECT_TRUE(particlePool.particles[0].hasLight);
  EXPECT_TRUE(particlePool.lightBindings[0].inUse);
  EXPECT_EQ(particlePool.lightBindings[0].lightIndex, kNoLight);
  EXPECT_FALSE(renderer.lights[kNoLight].inUse);
  Remove(particlePool, 0);
  EXPECT_FALSE(particlePool.lightBindings[0].inUse);
  EXPECT_EQ(LightsInUse(renderer), 8);
}

TEST_F(FireworksPool, SpawnsInheritFromParent) {
  star.baseVelocity = {0, 0, 10};
  Particle& parent = addParticle(star, {1, 2, 3}, {0, 4, 0}, 2, 0);
  SpawnChild(particlePool, parent, star);
  const Particle& child = particlePool.particles[1];
  EXPECT_EQ(child.position.y, 2);
  // 1.9 times a cone velocity of speed 1..2, plus the base velocity.
  const float speed = length(child.velocity - Vec3{0, 0, 10});
  EXPECT_GE(speed, 1.9f * 1 - 1e-4f);
  EXPECT_LE(speed, 1.9f * 2 + 1e-4f);
  EXPECT_FALSE(child.hasLight);

  // Trail life shrinks with the parent's age; its place is on the last step.
  particlePool.frameTime = 0.5f;
  star.lifeMax = 2;
  SpawnTrail(particlePool, parent, star);
  EXPECT_FLOAT_EQ(particlePool.particles[2].life, 2.0f);
  EXPECT_GE(particlePool.particles[2].position.y, 0.0f);
  EXPECT_LE(particlePool.particles[2].position.y, 2.0f);
  parent.age = parent.life;
  SpawnTrail(particlePool, parent, star);
  EXPECT_FLOAT_EQ(particlePool.particles[3].life, 0.4f);
  // Bit for bit as lifeMax x (1 - (0.8 x age) / life); 0.8 x (age / life)
  // rounds apart for each of these.
  const float ageLife[][2] = {{0.1f, 0.1f}, {0.1f, 0.2f}, {0.2f, 0.3f}, {0.3f, 0.7f}};
  for (const auto& al : ageLife) {
    parent.age = al[0];
    parent.life = al[1];
    SpawnTrail(particlePool, parent, star);
    const float shortening = 0.8f * al[0];
    EXPECT_EQ(particlePool.particles[particlePool.lastSpawned].life, star.lifeMax * (1.0f - shortening / al[1]))
        << "age " << al[0] << " life " << al[1];
    Remove(particlePool, particlePool.lastSpawned);
  }
  parent.life = 2;

  // A resting parent with no lifetime gives finite children.
  Particle& still = addParticle(star, {0, 0, 0}, {0, 0, 0}, 0, 0.3f);
  SpawnChild(particlePool, still, star);
  SpawnTrail(particlePool, still, star);
  for (int i = 5; i < particlePool.count; ++i) {
    EXPECT_TRUE(finite(particlePool.particles[i].velocity));
    EXPECT_TRUE(finite(particlePool.particles[i].position));
    EXPECT_TRUE(std::isfinite(particlePool.particles[i].life));
  }
}

// The generator replayed for one spawn: the values, and which draw each takes.
struct Replay {
  std::uint32_t state;
  int next() {
    const int r = peekDraw(state);
    state = nextState(state);
    return r;
  }
  float next01() { return next() / 32768.0f; }
};

TEST_F(FireworksPool, ChildTakesItsDrawsInOrder) {
  struct Case {
    bool flutters, bursts;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  star.baseVelocity = {1, -2, 10};
  star.fuseMin = 0.5f;
  star.fuseMax = 1.5f;
  star.childCountMin = 2;
  star.childCountMax = 9;
  star.birthColour = {0.7f, 0.2f, 0.4f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flutters " << c.flutters << " bursts " << c.bursts);
    clearPool();
    star.flutters = c.flutters;
    star.bursts = c.bursts;
    Particle& parent = addParticle(star, {1, 2, 3}, {0, 4, 0}, 2, 0);
    // The cone direction takes the first three draws, the flutter the next two.
    const std::uint32_t start = randomState();
    const Vec3 d = coneDirection(parent.velocity, 1, 2, 0, kPi);
    const Vec3 flutter = c.flutters ? 5.0f * randomDirection() : Vec3{};
    Replay r{randomState()};
    seedRandom(start);
    SpawnChild(particlePool, parent, star);
    const Particle& p = particlePool.particles[1];
    EXPECT_EQ(p.velocity.x, 0.1f * (19.0f * d.x) + 1.0f);
    EXPECT_EQ(p.velocity.y, 0.1f * (19.0f * d.y) - 2.0f);
    EXPECT_EQ(p.velocity.z, 0.1f * (19.0f * d.z) + 10.0f);
    if (c.flutters) {
      EXPECT_EQ(p.flutter.x, flutter.x);
      EXPECT_EQ(p.flutter.z, flutter.z);
    }
    const float fuse = 0.5f + r.next01() * 1.0f;
    const float life = 1.0f + r.next01() * 2.0f;
    EXPECT_EQ(p.fuse, fuse);
    EXPECT_EQ(p.life, c.bursts ? fuse : life);
    EXPECT_EQ(p.trailTimer, r.next01() + 0.1f);
    EXPECT_EQ(p.childCount, 2 + static_cast<int>(r.next01() * 7.0f));
    EXPECT_EQ(randomState(), r.state);  // and no other draw
    EXPECT_EQ(p.age, 0.0f);
    // The colour the first update would give it at age 0.
    EXPECT_EQ(p.colour.r, 0.7f);
    EXPECT_EQ(p.colour.g, 0.2f);
    EXPECT_EQ(p.colour.b, 0.4f);
  }
}

TEST_F(FireworksPool, TrailTakesItsDrawsInOrder) {
  star.speedMin = 0.25f;
  star.fuseMin = 0.5f;
  star.fuseMax = 1.5f;
  star.childCountMax = 9;
  star.birthColour = {0.1f, 0.9f, 0.3f, 1};
  Particle& parent = addParticle(star, {1, 2, 3}, {0, 4, 0}, 2, 0.5f);
  particlePool.frameTime = 0.25f;
  randomOffsets[1] = {0.4f, -0.8f, 0.2f};
  Replay r{randomState()};
  SpawnTrail(particlePool, parent, star);
  const Particle& p = particlePool.particles[1];
  // Its own velocity is the speed times the next offset of the table.
  EXPECT_EQ(p.velocity.x, 0.25f * 0.4f);
  EXPECT_EQ(p.velocity.y, 0.25f * -0.8f);
  EXPECT_EQ(p.velocity.z, 0.25f * 0.2f);
  const float w = r.next01();
  EXPECT_FLOAT_EQ(p.position.y, w * 2.0f + (1.0f - w) * (2.0f - 4.0f * 0.25f));
  EXPECT_EQ(p.position.x, 1.0f);
  EXPECT_EQ(p.fuse, 0.5f + r.next01() * 1.0f);
  EXPECT_EQ(p.childCount, static_cast<int>(r.next01() * 9.0f));
  EXPECT_EQ(randomState(), r.state);
  EXPECT_EQ(p.colour.r, 0.1f);
  EXPECT_EQ(p.colour.g, 0.9f);
  EXPECT_EQ(p.colour.b, 0.3f);
}

TEST_F(FireworksPool, RandomOffsetCursorStartsAtOneAndWraps) {
  randomOffsets[1] = {1, 2, 3};
  randomOffsets[0] = {7, 8, 9};
  randomOffsets[kRandomOffsetCount - 1] = {4, 5, 6};
  EXPECT_EQ(NextRandomOffset().x, 1);
  randomOffsetCursor = kRandomOffsetCount - 2;
  EXPECT_EQ(NextRandomOffset().x, 4);  // the last entry is used before the wrap
  EXPECT_EQ(NextRandomOffset().x, 7);
  EXPECT_EQ(randomOffsetCursor, 0);
}

}  // namespace
