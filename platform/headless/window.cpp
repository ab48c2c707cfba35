// The window model: one saver window on a screen of a chosen size, its own
// device context, timers on the simulated clock, invalidation, the cursor
// count and the quit message.
#include "platform/headless/headless_local.h"

// The caller owns the window and ends it with Headless_DestroyWindow. Both preview sides must be
// above zero: 320 by 0 gives a full-screen window. The screen goes into the shared session, so a
// later window changes what Dc_GetDeviceCaps reports for earlier ones.
HWND Headless_CreateWindow(const HeadlessScreen& screen, int previewWidth, int previewHeight) {
  session.screen = screen;
  HostWindow* window = new HostWindow;
  window->child = previewWidth > 0 && previewHeight > 0;
  window->rect = window->child ? HostRect{0, 0, previewWidth, previewHeight}
                               : HostRect{0, 0, screen.width, screen.height};
  window->dc.kind = DcKind::Window;
  window->dc.window = window;
  window->dc.bitmap = CreateSurfaceBitmap(WindowWidth(*window), WindowHeight(*window));
  return window;
}

void Headless_DestroyWindow(HWND window) {
  if (!window) return;
  // Both buffers are reached through the window, so they go before it.
  ReleaseWindowSurface(*window);
  Res_DeleteBitmap(window->dc.bitmap);
  delete window;
}

HostRect Win_GetRect(HWND window) { return window ? window->rect : HostRect{}; }

HDC Win_GetDC(HWND window) { return window ? &window->dc : nullptr; }

void Win_ReleaseDC(HWND, HDC) {}  // the window's own context lives as long as the window

unsigned Win_SetTimer(HWND window, unsigned id, unsigned periodMs) {
  return window ? Timers_Set(window->timers, id, periodMs, session.tick) : 0;
}

void Win_KillTimer(HWND window, unsigned id) {
  if (window) Timers_Kill(window->timers, id);
}

bool Headless_HasTimer(HWND window, unsigned id) { return window && Timers_Has(window->timers, id); }

// Only sets a flag, so several calls before the next validation count as one.
void Win_Invalidate(HWND window, bool) {
  if (window) window->invalid = true;
}

bool Headless_IsInvalid(HWND window) { return window && window->invalid; }
void Headless_Validate(HWND window) {
  if (window) window->invalid = false;
}

int Dc_GetDeviceCaps(HDC, DeviceCap cap) {
  switch (cap) {
    case HORZRES:
      return session.screen.width;
    case VERTRES:
      return session.screen.height;
    case BITSPIXEL:
      return session.screen.bits;
  }
  return 0;
}

const std::uint8_t* Headless_SurfacePixels(HWND window, int* width, int* height) {
  const HostBitmap* surface = window ? window->dc.bitmap : nullptr;
  if (width) *width = surface ? surface->width : 0;
  if (height) *height = surface ? surface->height : 0;
  return surface ? surface->pixels : nullptr;
}

// A count, not a switch: from 0, two hides give -2, and it takes two shows to get back to 0.
int Sys_ShowCursor(bool show) {
  session.cursorCount += show ? 1 : -1;
  return session.cursorCount;
}

// Only records the quit; a second call replaces the exit code.
void Sys_PostQuit(int exitCode) {
  session.quitPosted = true;
  session.exitCode = exitCode;
}
