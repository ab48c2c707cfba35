// Frame time from the millisecond tick count, and the rate text in the top
// left corner of the window, averaged over windows of about a second.
#pragma once

#include <cstdint>

#include "platform/host.h"

struct FrameMeter {
  bool started = false;
  bool showText = true;
  bool keepText = false;  // a host's -fps: the frame loop never turns the text off
  std::uint32_t lastTick = 0;
  int frames = 0;
  int windowMs = 1000;
  int accumMs = 0;
  char text[12] = {};
  bool textDrawn = false;  // the last Tick drew the rate text (for the trace)
};

float Tick(FrameMeter& meter, HDC dc);
int SetDisplay(FrameMeter& meter, bool show, int windowMs);

// The C library's %.5g of a rate, built here so no locale can change it.
void FormatRate(float rate, char* out, int size);

extern FrameMeter frameMeter;
