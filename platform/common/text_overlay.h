// Text queued on a device context and drawn over the GL back buffer just
// before the host swaps, without disturbing the saver's GL state.
#pragma once

#include <cstdint>

#include "platform/host.h"

// One string waiting to be drawn over the frame.
constexpr int kTextItemChars = 63;
constexpr int kTextQueueItems = 16;

struct TextItem {
  int x = 0, y = 0;  // window pixels, top-left corner of the text
  std::uint8_t red = 0, green = 0, blue = 0;
  bool transparent = false;
  int length = 0;
  char text[kTextItemChars + 1] = {};
};

// Text is queued here between the frame's start and the buffer swap; the
// storage is fixed so that queuing never allocates.
struct TextQueue {
  std::uint8_t red = 0, green = 0, blue = 0;  // black, like a fresh context
  bool transparent = false;                   // opaque, like a fresh context
  int count = 0;
  TextItem items[kTextQueueItems];
};

// Window pixels per unit of the built-in font: its digits advance 6 units,
// which makes them 8 x 14 pixels, the size of a common system font, so the
// rate and "(fps)" 50 pixels to its right never overlap.
constexpr float kTextScaleX = 4.0f / 3.0f;
constexpr float kTextScaleY = 2.0f;

// What Dc_SetTextColor, Dc_SetBkModeTransparent and Dc_TextOut do to the
// queue of the context they name.
void QueueTextColor(TextQueue& queue, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void QueueTransparentText(TextQueue& queue);
void QueueText(TextQueue& queue, int x, int y, const char* text, int length);

// Draws the queued strings over the current context's back buffer, at window
// pixels of a window of the given size (top-left origin, y down), then
// empties the queue. Every piece of GL state it touches is restored.
void DrawTextQueue(TextQueue& queue, int windowWidth, int windowHeight);
void ClearTextQueue(TextQueue& queue);

// The same for the queue of a device context; each host finds it.
void DrawTextOverlay(HDC dc, int windowWidth, int windowHeight);
// Empties the queue without drawing (a host without a context for it).
void ClearTextQueue(HDC dc);

// Size in window pixels that a string takes when drawn.
void MeasureText(const char* text, int* width, int* height);
