/*
 * Copies a rectangle of the screen into a memory bitmap and returns its bytes.
 */
#include "screen_capture.h"

#include <algorithm>

std::vector<unsigned char> CaptureScreen(const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  // An empty or reversed rectangle becomes size 0 and returns before a GDI handle is taken.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4);
  if (pixels.empty()) return pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // GDI may batch the BitBlt, so it is flushed before the bits are read directly.
  GdiFlush();
  if (bits) std::copy_n(static_cast<const unsigned char*>(bits), pixels.size(), pixels.begin());
  // The bitmap has to be deselected before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}
