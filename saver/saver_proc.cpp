// The saver window's entry and its two per-frame handlers.

#include "frame/frame_loop.h"
#include "render/gl.h"
#include "saver/saver.h"

SaverState saver;

LRESULT ScreenSaverProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window);
    case WM_PAINT:
      return OnPaint(window);
    case WM_TIMER:
      return OnTimer(window);
    case WM_DESTROY:
      return OnDestroy(window);
    case WM_SIZE:
      OnSize(window);
      return DefScreenSaverProc(window, message, wParam, lParam);
    default:
      return DefScreenSaverProc(window, message, wParam, lParam);
  }
}

// The window is never validated, so paint messages keep coming whenever the
// queue is otherwise empty: one frame (or one preview copy) per message.
LRESULT OnPaint(HWND window) {
  if (saver.previewMode) {
    HDC dc = Win_GetDC(window);
    Dc_BitBlt(dc, 25, 10, 100, 100, saver.previewDC, 0, 0);
    Win_ReleaseDC(window, dc);
    Sys_Sleep(10);
  } else {
    RenderFrame(saver.windowDC);
  }
  return 0;
}

// Only keeps the window invalid; the frames pace themselves.
LRESULT OnTimer(HWND window) {
  Win_Invalidate(window, true);
  return 1;
}
