#include "frame/frame_meter.h"

#include <climits>
#include <cstdint>
#include <cstring>

FrameMeter frameMeter;

float Tick(FrameMeter& meter, HDC dc) {
  const std::uint32_t now = Sys_Milliseconds();
  if (!meter.started) {
    meter.started = true;
    meter.lastTick = now;
    meter.textDrawn = false;
    return 0.033f;
  }
  // Unsigned subtraction stays right across the counter's wrap.
  const std::uint32_t delta = now - meter.lastTick;
  meter.lastTick = now;

  // A pause of more than 24 days must not overflow the int accumulator.
  const std::int64_t accum = static_cast<std::int64_t>(meter.accumMs) + delta;
  meter.accumMs = accum > INT_MAX ? INT_MAX : static_cast<int>(accum);
  meter.frames += 1;

  if (meter.accumMs > meter.windowMs) {
    const float rate = static_cast<float>(meter.frames / (meter.accumMs * 0.001));
    FormatRate(rate, meter.text, sizeof meter.text);
    meter.accumMs = 0;
    meter.frames = 0;
  }

  Dc_SetTextColor(dc, 255, 255, 255);
  Dc_SetBkModeTransparent(dc);
  if (meter.showText) {
    Dc_TextOut(dc, 20, 20, meter.text, static_cast<int>(std::strlen(meter.text)));
    // Deliberate: the unit stands at a fixed place after the rate, "60. (fps)".
    Dc_TextOut(dc, 70, 20, "(fps)", 5);
  }
  meter.textDrawn = meter.showText;

  return static_cast<float>(delta * 0.001);
}

int SetDisplay(FrameMeter& meter, bool show, int windowMs) {
  meter.showText = show;
  meter.windowMs = windowMs;
  return 1;
}
