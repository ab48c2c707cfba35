// What this host takes from platform/common besides the host.h services
// common implements itself (settings file, bitmaps, memory contexts, text).
#pragma once

#include "platform/host.h"

// A window's own device context, which queues its text output.
HDC Common_CreateWindowDC(HWND window);
// Draws the text queued on a window's context over the current GL frame,
// leaving the GL state as it was, and empties the queue.
void Common_DrawQueuedText(HDC dc, int width, int height);
