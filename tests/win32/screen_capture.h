// The screen's pixels as the system shows them, read through GDI: under
// wine this sees what every process drew, GL frames included.
#pragma once

#include <windows.h>

#include <vector>

// 4 bytes a pixel (blue, green, red, unused), top row first.
std::vector<unsigned char> CaptureScreen(const RECT& area);
