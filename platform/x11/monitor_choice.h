// Which part of the X screen a daemon's window calls its screen. The daemon
// gives each monitor a window of its own, so that window's screen is its
// monitor; a window that spans monitors (the root window) keeps the whole
// X screen.
#pragma once

#include "platform/host.h"

// Rectangles in root-window coordinates, right and bottom exclusive.
// Returns the smallest of `monitors` that holds the window's centre and is at
// least the window's size (monitors may overlap: a server also lists one
// covering the whole screen), or `screen` when none does.
HostRect ChooseMonitor(const HostRect* monitors, int count, const HostRect& window, const HostRect& screen);
