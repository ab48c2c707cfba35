// The per-frame trace of korvella-render: JSON lines read from the saver's
// globals, floats with 9 significant digits so that they round-trip.
#pragma once

#include <cstdio>

#include "platform/host.h"

// The start line, after WM_CREATE: mode, screen, window, settings, quality
// and, in full screen, the viewport and the landscape's counts.
void TraceStart(std::FILE* out, HWND window);
// The frame line after frame k's paint, and a launch line when it launched.
void TraceFrame(std::FILE* out, int frame);
