// Text queued on a device context and drawn over the GL back buffer just
// before the host swaps, without disturbing the saver's GL state.
#pragma once

#include "platform/host.h"

// Window pixels per unit of the built-in font: its digits advance 6 units,
// which makes them 8 x 14 pixels, the size of a common system font, so the
// rate and "(fps)" 50 pixels to its right never overlap.
constexpr float kTextScaleX = 4.0f / 3.0f;
constexpr float kTextScaleY = 2.0f;

// Draws the strings queued on dc over the current context's back buffer, at
// window pixels of a window of the given size (top-left origin, y down), then
// empties the queue. Every piece of GL state it touches is restored.
void DrawTextOverlay(HDC dc, int windowWidth, int windowHeight);

// Empties the queue without drawing (a host without a context for it).
void ClearTextQueue(HDC dc);

// Size in window pixels that a string takes when drawn.
void MeasureText(const char* text, int* width, int* height);
