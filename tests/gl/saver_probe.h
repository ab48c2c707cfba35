// What the saver tests need from the headless host: a saver window on a
// screen of a chosen size, a log of the host calls the saver makes, and a
// way to make pixel-format choice fail.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"

HWND ProbeOpenWindow(int screenWidth, int screenHeight, HostRect rect, int colorBits = 32);
void ProbeCloseWindow(HWND window);
void ProbeFailPixelFormat(bool choose, bool set);

// One line per call, e.g. "MessageBox owner|Destroy error|Application",
// "BitBlt 25 10 100 100", "Sleep 10", "KillTimer 1", "DeleteMemory",
// "DeleteBitmap", "ReleaseDC window", "ShowCursor 1", "PostQuit 0".
void ProbeClearCalls();
const std::vector<std::string>& ProbeCalls();
int ProbeCount(const std::string& call);
