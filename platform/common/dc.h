// The records behind the host's opaque handles that both hosts share: device
// contexts, decoded bitmaps, and the text queued on a context.
#pragma once

#include <cstdint>

#include "platform/host.h"

// A decoded bitmap: 3 bytes per pixel (red, green, blue), row 0 at the top.
struct HostBitmap {
  int width = 0, height = 0;
  std::uint8_t* pixels = nullptr;  // owned; freed with the bitmap
  bool fromDecoder = false;        // pixels come from the image decoder's allocator
};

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

enum class DcKind { Window, Memory };

struct HostDC {
  DcKind kind = DcKind::Memory;
  HostWindow* window = nullptr;  // window contexts: their window
  // Memory contexts: the selected bitmap (not owned). Window contexts: the
  // window's CPU surface when the host keeps one (owned by the host).
  HostBitmap* bitmap = nullptr;
  TextQueue text;
};

// Plain copy of a rectangle of source into target, clipped by both.
void BlitBitmap(HostBitmap& target, int x, int y, int width, int height,
                const HostBitmap& source, int sourceX, int sourceY);

// A black bitmap of the given size (for a host's window surface); null when
// the size is not positive.
HostBitmap* CreateSurfaceBitmap(int width, int height);
