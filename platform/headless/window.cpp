// The window model: one saver window on a screen of a chosen size, its own
// device context, timers on the simulated clock, and invalidation.
#include "platform/headless/headless_state.h"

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
  ReleaseWindowSurface(*window);
  Res_DeleteBitmap(window->dc.bitmap);
  delete window;
}

HostRect Win_GetRect(HWND window) { return window ? window->rect : HostRect{}; }

HDC Win_GetDC(HWND window) { return window ? &window->dc : nullptr; }

void Win_ReleaseDC(HWND, HDC) {}  // the window's own context lives as long as the window

unsigned Win_SetTimer(HWND window, unsigned id, unsigned periodMs) {
  if (!window || id == 0) return 0;
  // The platform's shortest period, and one timer per id: setting it again restarts it.
  if (periodMs < 10) periodMs = 10;
  HostTimer* slot = nullptr;
  for (HostTimer& t : window->timers)
    if (t.active && t.id == id) slot = &t;
  for (HostTimer& t : window->timers)
    if (!slot && !t.active) slot = &t;
  if (!slot) return 0;
  *slot = HostTimer{true, id, periodMs, session.tick};
  return id;
}

void Win_KillTimer(HWND window, unsigned id) {
  if (!window) return;
  for (HostTimer& t : window->timers)
    if (t.active && t.id == id) t.active = false;
}

void Win_Invalidate(HWND window, bool) {
  if (window) window->invalid = true;
}

bool Headless_IsInvalid(HWND window) { return window && window->invalid; }
void Headless_Validate(HWND window) {
  if (window) window->invalid = false;
}

bool Headless_HasTimer(HWND window, unsigned id) {
  if (!window) return false;
  for (const HostTimer& t : window->timers)
    if (t.active && t.id == id) return true;
  return false;
}

int Headless_FireDueTimers(HWND window) {
  if (!window) return 0;
  int fired = 0;
  for (HostTimer& t : window->timers) {
    // A timer that fell behind fires once, not once per missed period.
    if (!t.active || session.tick - t.lastFired < t.periodMs) continue;
    t.lastFired = session.tick;
    ++fired;
    ScreenSaverProc(window, WM_TIMER, t.id, 0);
  }
  return fired;
}

int Dc_GetDeviceCaps(HDC, DeviceCap cap) {
  switch (cap) {
    case HORZRES: return session.screen.width;
    case VERTRES: return session.screen.height;
    case BITSPIXEL: return session.screen.bits;
  }
  return 0;
}

void Dc_BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY) {
  if (!target || !source || !target->bitmap || !source->bitmap) return;
  BlitBitmap(*target->bitmap, x, y, width, height, *source->bitmap, sourceX, sourceY);
}

const std::uint8_t* Headless_SurfacePixels(HWND window, int* width, int* height) {
  const HostBitmap* surface = window ? window->dc.bitmap : nullptr;
  if (width) *width = surface ? surface->width : 0;
  if (height) *height = surface ? surface->height : 0;
  return surface ? surface->pixels : nullptr;
}

// Nothing here needs the platform's default handling; the call is noted for tests.
LRESULT DefScreenSaverProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  ++session.defaultCalls;
  session.lastDefault = HeadlessDefaultCall{window, message, wParam, lParam};
  return session.defaultAnswer;
}

void Headless_SetDefaultAnswer(LRESULT answer) { session.defaultAnswer = answer; }

int Headless_DefaultCalls(HeadlessDefaultCall* last) {
  if (last) *last = session.lastDefault;
  return session.defaultCalls;
}
