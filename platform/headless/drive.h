// The message loop of korvella-render: the saver window's life as the
// screen-saver library would drive it, on the simulated clock.
#pragma once

#include "platform/headless/options.h"

// Creates the window (WM_CREATE), paints options.frames frames with WM_TIMER
// whenever a timer period has passed, then WM_DESTROY and the quit message.
// Returns the exit status: the quit message's code, or 1 when an output
// could not be written or the saver never posted the quit message.
int RunRender(const RenderOptions& options);
