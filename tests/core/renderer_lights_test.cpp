#include <gtest/gtest.h>

#include "render/renderer.h"

namespace {

LightRecord Light(float x, bool inUse = false) {
  LightRecord record;
  record.inUse = inUse;
  record.position = {x, 2, 3};
  record.colour = {0.5f, 0.25f, 1, 1};
  record.ambientFactor = 0.1f;
  record.quadraticAttenuation = x;
  return record;
}

// The table without a context: removing only disables a GL light, which is
// harmless with none current.
TEST(RendererLights, FillsSlotsZeroToSevenThenAnswersNine) {
  Renderer r;
  // Constructed with an empty table and a dark blue background.
  EXPECT_EQ(LightsInUse(r), 0);
  EXPECT_EQ(r.background.r, 0.0f);
  EXPECT_EQ(r.background.g, 0.0f);
  EXPECT_EQ(r.background.b, 0.2f);
  EXPECT_EQ(r.background.a, 1.0f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(AddLight(r, Light(static_cast<float>(i))), i);
  EXPECT_EQ(LightsInUse(r), 8);
  EXPECT_EQ(AddLight(r, Light(99)), kNoLight);
  EXPECT_EQ(LightsInUse(r), 8);
  EXPECT_FALSE(r.lights[8].inUse);
  EXPECT_FALSE(r.lights[9].inUse);

  // Index 9 is never in use: every operation on it does nothing.
  LightRecord out = Light(-1);
  EXPECT_EQ(GetLight(r, kNoLight, out), 0);
  EXPECT_EQ(out.position.x, -1);
  EXPECT_EQ(SetLight(r, kNoLight, Light(5, true)), 0);
  EXPECT_FALSE(r.lights[9].inUse);
  EXPECT_EQ(RemoveLight(r, kNoLight), 0);
  EXPECT_EQ(LightsInUse(r), 8);
}

TEST(RendererLights, RemovedSlotIsTakenAgainFirst) {
  Renderer r;
  for (int i = 0; i < 6; ++i) AddLight(r, Light(static_cast<float>(i)));
  EXPECT_EQ(RemoveLight(r, 3), 1);
  EXPECT_EQ(RemoveLight(r, 3), 0);  // already free
  EXPECT_EQ(LightsInUse(r), 5);
  EXPECT_EQ(AddLight(r, Light(30)), 3);
  EXPECT_EQ(AddLight(r, Light(60)), 6);
  LightRecord out;
  ASSERT_EQ(GetLight(r, 3, out), 1);
  EXPECT_EQ(out.position.x, 30);
}

TEST(RendererLights, GetAndSetCopyWholeRecordsOfSlotsInUse) {
  Renderer r;
  // The record's own inUse does not matter when it is added or set.
  const int index = AddLight(r, Light(1, false));
  LightRecord out;
  ASSERT_EQ(GetLight(r, index, out), 1);
  EXPECT_TRUE(out.inUse);
  EXPECT_EQ(out.colour.g, 0.25f);
  EXPECT_EQ(out.ambientFactor, 0.1f);
  EXPECT_EQ(out.quadraticAttenuation, 1);

  EXPECT_EQ(SetLight(r, index, Light(7, false)), 1);
  ASSERT_EQ(GetLight(r, index, out), 1);
  EXPECT_TRUE(out.inUse);
  EXPECT_EQ(out.position.x, 7);

  // An unused slot: nothing read, nothing written.
  LightRecord untouched = Light(-2);
  EXPECT_EQ(GetLight(r, 4, untouched), 0);
  EXPECT_EQ(untouched.position.x, -2);
  EXPECT_EQ(SetLight(r, 4, Light(8, true)), 0);
  EXPECT_FALSE(r.lights[4].inUse);
  EXPECT_EQ(r.lights[4].position.x, 0);
  EXPECT_EQ(LightsInUse(r), 1);
}

TEST(RendererLights, IndicesOutsideTheTableAnswerZero) {
  Renderer r;
  LightRecord out;
  for (int index : {-1, 10, 1000}) {
    EXPECT_EQ(GetLight(r, index, out), 0);
    EXPECT_EQ(SetLight(r, index, Light(1)), 0);
    EXPECT_EQ(RemoveLight(r, index), 0);
  }
}

}  // namespace
