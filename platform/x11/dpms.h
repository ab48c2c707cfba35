// Whether the monitor is powered down by the X server's display power
// management, so the saver can stop drawing pictures nobody sees.
#pragma once

#include <X11/Xlib.h>

// True when the server has the DPMS extension, DPMS is capable and enabled,
// and the power level is standby, suspend or off. False in every other case,
// including a server without the extension; never raises an X error and never
// prints Xlib's "extension missing" warning. One round trip when DPMS exists.
bool IsDisplayPoweredOff(Display* display);
