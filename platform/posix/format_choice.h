// Choosing a pixel format the way the saver's original platform does: the
// candidate closest to the request wins, and the choice fails only when no
// candidate can draw double-buffered RGBA into a window at all. The X11
// host's GLX configurations and the Wayland host's EGL configurations are
// chosen by the same rule.
#pragma once

#include "platform/host.h"

// What the chooser needs to know of one frame-buffer configuration.
struct FormatInfo {
  int redBits, greenBits, blueBits, alphaBits;
  int bufferBits;  // the whole colour buffer, alpha included
  int depthBits, stencilBits, accumBits, auxBuffers, samples;
  bool doubleBuffer;
  bool rgba;
  bool window;       // can draw into a window (has a visual, window drawable)
  bool slow;         // a caveat: slow or non-conformant
  bool screenDepth;  // its visual has the screen's default depth (EGL on Wayland: opaque, no alpha)
  bool trueColor;    // TrueColor rather than DirectColor
};

// Returns the 1-based index of the best candidate, or 0 when none qualifies.
// Ties go to the earlier candidate.
int ChooseFormat(const FormatInfo* formats, int count, const PixelFormatRequest& request);
