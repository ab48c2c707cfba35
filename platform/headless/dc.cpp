// The preview copy into the window's CPU surface. The text and the memory
// contexts are the Linux hosts' shared ones (platform/posix/dc.cpp,
// bitmap.cpp).
#include "platform/headless/headless_local.h"

void Dc_BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY) {
  if (!target || !source || !target->bitmap || !source->bitmap) return;
  BlitBitmap(*target->bitmap, x, y, width, height, *source->bitmap, sourceX, sourceY);
}
