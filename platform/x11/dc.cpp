// The preview copy on X: the bitmap packed into the window visual's pixels
// and put into the window. The text and the memory contexts are the Linux
// hosts' shared ones (platform/posix/dc.cpp, bitmap.cpp).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "platform/posix/dc.h"
#include "platform/x11/x11_local.h"

namespace {

struct Channel {
  int shift, bits;
};

Channel ChannelOf(unsigned long mask) {
  Channel c = {0, 0};
  if (!mask) return c;
  while (!(mask & 1)) {
    mask >>= 1;
    ++c.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++c.bits;
  }
  return c;
}

// Moves a negative start to 0, and the other rectangle's start and the
// length with it.
void ClipStart(int* start, int* other, int* length) {
  if (*start >= 0) return;
  *length += *start;
  *other -= *start;
  *start = 0;
}

unsigned long Pack(unsigned value8, Channel c) {
  unsigned long v = c.bits >= 8 ? static_cast<unsigned long>(value8) << (c.bits - 8) : value8 >> (8 - c.bits);
  return v << c.shift;
}

}  // namespace

void Dc_BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY) {
  HostWindow* w = WindowOfDC(target);
  if (!w || w->shared.destroyed || StopRequested() || !source) return;
  Display* d = host.display;
  Visual* visual = w->glChild ? w->glVisual : w->visual;
  int depth = w->glChild ? w->glDepth : w->depth;
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return;  // no colormap work for a preview

  // Clip against the bitmap and the window, keeping source and target aligned.
  int bitmapWidth = 0, bitmapHeight = 0;
  Dc_GetBitmapSize(source, &bitmapWidth, &bitmapHeight);
  ClipStart(&sourceX, &x, &width);
  ClipStart(&x, &sourceX, &width);
  ClipStart(&sourceY, &y, &height);
  ClipStart(&y, &sourceY, &height);
  if (width > bitmapWidth - sourceX) width = bitmapWidth - sourceX;
  if (height > bitmapHeight - sourceY) height = bitmapHeight - sourceY;
  if (width > w->width - x) width = w->width - x;
  if (height > w->height - y) height = w->height - y;
  if (width <= 0 || height <= 0) return;

  Window drawable = DrawTarget(*w);
  // One image for the run, made at the first copy and grown only if a
  // larger copy ever comes.
  if (!w->blitImage || w->blitImage->width < width || w->blitImage->height < height || w->blitDrawable != drawable) {
    if (w->blitImage) XDestroyImage(w->blitImage);
    if (w->blitGC) XFreeGC(d, w->blitGC);
    w->blitImage = XCreateImage(d, visual, depth, ZPixmap, 0, nullptr, width, height, 32, 0);
    if (!w->blitImage) return;
    w->blitImage->data = static_cast<char*>(std::malloc(static_cast<size_t>(w->blitImage->bytes_per_line) * height));
    if (!w->blitImage->data) {
      XDestroyImage(w->blitImage);
      w->blitImage = nullptr;
      return;
    }
    w->blitGC = XCreateGC(d, drawable, 0, nullptr);
    w->blitDrawable = drawable;
  }
  Channel red = ChannelOf(visual->red_mask), green = ChannelOf(visual->green_mask), blue = ChannelOf(visual->blue_mask);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      std::uint32_t colour = Dc_GetPixel(source, sourceX + column, sourceY + row);
      unsigned long pixel = Pack(colour & 0xff, red) | Pack((colour >> 8) & 0xff, green) |
                            Pack((colour >> 16) & 0xff, blue);
      XPutPixel(w->blitImage, column, row, pixel);
    }
  }
  XPutImage(d, drawable, w->blitGC, w->blitImage, 0, 0, x, y, width, height);
  XFlush(d);
}
