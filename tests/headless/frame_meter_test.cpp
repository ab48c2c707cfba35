// The frame meter on the host's simulated clock, which moves only when
// somebody sleeps; the text it draws is read back from the context's queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "frame/frame_meter.h"
#include "platform/host.h"
#include "platform/posix/dc.h"

namespace {

void AdvanceTo(std::uint32_t tick) { Sys_Sleep(tick - Sys_Milliseconds()); }
void Advance(std::uint32_t ms) { Sys_Sleep(ms); }

class FrameMeterTick : public testing::Test {
 protected:
  void SetUp() override { dc.kind = DcKind::Window; }
  // One frame: the clock moves by ms, then the meter ticks; the queue is
  // emptied first, as the host does at every swap.
  float Frame(std::uint32_t ms) {
    Advance(ms);
    dc.text.count = 0;
    return Tick(meter, &dc);
  }
  std::string Item(int i) const { return std::string(dc.text.items[i].text, dc.text.items[i].length); }

  HostDC dc;
  FrameMeter meter;
};

TEST_F(FrameMeterTick, FirstTickReturnsDefaultStepAndDrawsNothing) {
  EXPECT_FLOAT_EQ(Tick(meter, &dc), 0.033f);
  EXPECT_EQ(dc.text.count, 0);
  EXPECT_FALSE(dc.text.transparent);  // not even the colour or the mode
  EXPECT_EQ(dc.text.red, 0);
  EXPECT_FALSE(meter.textDrawn);
}

TEST_F(FrameMeterTick, StepIsTheTickDifferenceInSeconds) {
  Tick(meter, &dc);
  EXPECT_EQ(Frame(0), 0.0f);  // two ticks within the same millisecond
  EXPECT_FLOAT_EQ(Frame(16), 0.016f);
  EXPECT_FLOAT_EQ(Frame(0), 0.0f);
  EXPECT_FLOAT_EQ(Frame(250), 0.25f);
}

TEST_F(FrameMeterTick, TickCounterWrapGivesTheTrueDelta) {
  AdvanceTo(4294967290u);
  Tick(meter, &dc);
  AdvanceTo(6);
  EXPECT_FLOAT_EQ(Tick(meter, &dc), 0.012f);
  EXPECT_EQ(meter.accumMs, 12);
}

TEST_F(FrameMeterTick, RateOfSixteenMillisecondFrames) {
  Tick(meter, &dc);
  for (int i = 0; i < 62; ++i) Frame(16);
  EXPECT_EQ(meter.accumMs, 992);
  EXPECT_STREQ(meter.text, "");
  // Before the first window ends only the unit is visible.
  ASSERT_EQ(dc.text.count, 1);
  EXPECT_EQ(Item(0), "(fps)");

  Frame(16);  // 1008 ms > 1000: 63 / 1.008
  EXPECT_STREQ(meter.text, "62.5");
  EXPECT_EQ(meter.accumMs, 0);
  EXPECT_EQ(meter.frames, 0);
  ASSERT_EQ(dc.text.count, 2);
  const TextItem& rate = dc.text.items[0];
  const TextItem& unit = dc.text.items[1];
  EXPECT_EQ(Item(0), "62.5");
  EXPECT_EQ(rate.x, 20);
  EXPECT_EQ(rate.y, 20);
  EXPECT_EQ(Item(1), "(fps)");
  EXPECT_EQ(unit.x, 70);
  EXPECT_EQ(unit.y, 20);
  for (const TextItem* t : {&rate, &unit}) {
    EXPECT_EQ(t->red, 255);
    EXPECT_EQ(t->green, 255);
    EXPECT_EQ(t->blue, 255);
    EXPECT_TRUE(t->transparent);
  }
  EXPECT_TRUE(meter.textDrawn);
}

TEST_F(FrameMeterTick, WindowEndsOnlyPastItsLength) {
  Tick(meter, &dc);
  for (int i = 0; i < 100; ++i) Frame(10);
  EXPECT_EQ(meter.accumMs, 1000);  // exactly 1000 does not end it
  EXPECT_EQ(meter.frames, 100);
  EXPECT_STREQ(meter.text, "");
  Frame(20);  // 101 frames in 1.02 s
  EXPECT_STREQ(meter.text, "99.02");
  EXPECT_EQ(meter.accumMs, 0);
  Frame(1000);  // one 1000 ms frame stays in the window
  EXPECT_STREQ(meter.text, "99.02");
  Frame(1);
  EXPECT_STREQ(meter.text, "1.998");  // 2 frames in 1.001 s
}

TEST_F(FrameMeterTick, HiddenTextStillMeasuresAndSetsTheContext) {
  Tick(meter, &dc);
  EXPECT_EQ(SetDisplay(meter, false, 1000), 1);
  for (int i = 0; i < 63; ++i) Frame(16);
  EXPECT_STREQ(meter.text, "62.5");
  EXPECT_EQ(dc.text.count, 0);
  EXPECT_FALSE(meter.textDrawn);
  EXPECT_TRUE(dc.text.transparent);
  EXPECT_EQ(dc.text.red, 255);
  EXPECT_EQ(dc.text.green, 255);
  EXPECT_EQ(dc.text.blue, 255);
}

TEST_F(FrameMeterTick, SetDisplaySetsTheWindowLength) {
  Tick(meter, &dc);
  EXPECT_EQ(SetDisplay(meter, true, 500), 1);
  for (int i = 0; i < 31; ++i) Frame(16);
  EXPECT_EQ(meter.accumMs, 496);
  EXPECT_STREQ(meter.text, "");
  Frame(16);  // 512 ms > 500: 32 / 0.512
  EXPECT_STREQ(meter.text, "62.5");
  ASSERT_EQ(dc.text.count, 2);
  EXPECT_EQ(Item(0), "62.5");
}

TEST(FrameMeterLongPause, AccumulatorDoesNotOverflow) {
  HostDC dc;
  dc.kind = DcKind::Window;
  FrameMeter meter;
  meter.windowMs = 2147483647;  // keep the window open through the pause
  Tick(meter, &dc);
  Advance(3000000000u);  // 35 days
  dc.text.count = 0;
  EXPECT_FLOAT_EQ(Tick(meter, &dc), 3000000.0f);
  EXPECT_GT(meter.accumMs, 0);
}

// The reference: the C library's %.5g, with the decimal point put back where
// it drops it.
std::string Reference(float rate) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.5g", static_cast<double>(rate));
  std::string s = buffer;
  if (s.find('.') == std::string::npos && s.find('n') == std::string::npos) {
    const std::size_t e = s.find('e');
    s.insert(e == std::string::npos ? s.size() : e, ".");
  }
  return s;
}

std::string Format(float rate, int size = 12) {
  char out[32];
  std::memset(out, 'x', sizeof out);
  FormatRate(rate, out, size);
  return out;
}

TEST(FormatRate, KnownRates) {
  const struct {
    float rate;
    const char* text;
  } cases[] = {
      {60.0f, "60."},       {57.34567f, "57.346"}, {62.5f, "62.5"},
      {0.5f, "0.5"},        {1.0f, "1."},          {99.999f, "99.999"},
      {99999.0f, "99999."}, {99999.5f, "1.e+05"},  {123456.0f, "1.2346e+05"},
      {0.0001f, "0.0001"},  {0.00001f, "1.e-05"},  {0.0016667f, "0.0016667"},
      {1.03125f, "1.0312"}, {1.09375f, "1.0938"},  {123.125f, "123.12"},
      {9.99995f, "10."},    {0.0f, "0."},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.rate), c.text) << c.rate;
}

TEST(FormatRate, MatchesTheCLibraryOverManyValues) {
  std::mt19937 generator(12345);
  std::uniform_real_distribution<double> exponent(-6.0, 6.0);
  for (int i = 0; i < 200000; ++i) {
    const float rate = static_cast<float>(std::pow(10.0, exponent(generator)));
    ASSERT_EQ(Format(rate), Reference(rate)) << rate;
  }
  // Exact binary ties, where the rounding rule shows.
  for (int k = 1; k < 200000; ++k) {
    const float rate = static_cast<float>(k) / 64.0f;
    ASSERT_EQ(Format(rate), Reference(rate)) << rate;
  }
  // Every rate a meter can show for up to 2000 frames in windows of 1 to 3 s.
  for (int frames = 1; frames <= 2000; frames += 7)
    for (int ms = 1001; ms <= 3000; ms += 13) {
      const float rate = static_cast<float>(frames / (ms * 0.001));
      ASSERT_EQ(Format(rate), Reference(rate)) << frames << " " << ms;
    }
}

TEST(FormatRate, TruncatesToTheBuffer) {
  EXPECT_EQ(Format(57.34567f, 4), "57.");
  EXPECT_EQ(Format(57.34567f, 1), "");
  EXPECT_EQ(Format(1e30f, 12), "1.e+30");
}

}  // namespace
