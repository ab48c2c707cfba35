// Window destruction. The rendering context stays: the Renderer deletes it
// when the globals are destroyed at exit.
#include "saver/saver.h"

LRESULT OnDestroy(HWND window) {
  ++saver.destroyCount;
  // The terse text and the generic caption are the saver's own words, on purpose.
  if (saver.destroyCount >= 2) Sys_MessageBox(window, "Destroy error", "Application");

  // Each handle is cleared once released, so a repeated destruction message
  // releases nothing twice. A full-screen timer ends with its window.
  if (saver.previewMode && saver.timerId != 0) {
    Win_KillTimer(window, saver.timerId);
    saver.timerId = 0;
  }
  if (saver.previewDC) {
    Dc_DeleteMemory(saver.previewDC);
    saver.previewDC = nullptr;
  }
  if (saver.previewBitmap) {
    Res_DeleteBitmap(saver.previewBitmap);
    saver.previewBitmap = nullptr;
  }
  if (!saver.previewMode && saver.windowDC) {
    Win_ReleaseDC(window, saver.windowDC);
    saver.windowDC = nullptr;
  }

  Sys_ShowCursor(true);
  Sys_PostQuit(0);
  return 0;
}
