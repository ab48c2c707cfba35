// The records behind the opaque handles that the three Linux hosts share:
// device contexts with the text queued on them, and decoded bitmaps.
#pragma once

#include <cstdint>

#include "platform/common/text_overlay.h"
#include "platform/host.h"

// A decoded bitmap: 3 bytes per pixel (red, green, blue), row 0 at the top.
struct HostBitmap {
  int width = 0, height = 0;
  std::uint8_t* pixels = nullptr;  // owned; freed with the bitmap
  bool fromDecoder = false;        // pixels come from the image decoder's allocator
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
void BlitBitmap(HostBitmap& target, int x, int y, int width, int height, const HostBitmap& source, int sourceX,
                int sourceY);

// A black bitmap of the given size (for a host's window surface); null when
// the size is not positive.
HostBitmap* CreateSurfaceBitmap(int width, int height);
