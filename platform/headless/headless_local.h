// The headless host's records, shared by its source files only.
#pragma once

#include <EGL/egl.h>

#include <cstdint>

#include "platform/headless/headless.h"
#include "platform/posix/dc.h"
#include "platform/posix/timers.h"

struct HostGLContext {
  EGLContext context = EGL_NO_CONTEXT;
  EGLConfig config = nullptr;
};

struct HostWindow {
  HostRect rect{};
  bool child = false;                   // the preview's child window
  HostDC dc;                            // its own device context, for its whole life
  int pixelFormat = 0;                  // set once by GLimp_SetPixelFormat
  EGLSurface surface = EGL_NO_SURFACE;  // offscreen buffer of the window's size
  bool invalid = true;                  // a new window needs painting
  WindowTimers timers;
  HostGLContext* testContext = nullptr;  // made by Headless_CreateGL
};

struct HeadlessSession {
  HeadlessScreen screen;
  std::uint32_t tick = 1000;
  std::uint32_t workMs = 0;
  int cursorCount = 0;
  bool quitPosted = false;
  int exitCode = 0;
  int messageBoxes = 0;
  char lastMessageBox[256] = {};
  bool noPixelFormats = false;
  bool finishOnSwap = false;
  bool drawText = true;
  HeadlessSwapHook swapHook = nullptr;
  void* swapHookUser = nullptr;
  std::uint32_t swaps = 0;
  LRESULT defaultAnswer = 0;
  int defaultCalls = 0;
  HeadlessDefaultCall lastDefault{};
};

extern HeadlessSession session;

inline int WindowWidth(const HostWindow& w) { return w.rect.right - w.rect.left; }
inline int WindowHeight(const HostWindow& w) { return w.rect.bottom - w.rect.top; }

// The EGL display, initialised on first use; null when EGL is unusable.
EGLDisplay HeadlessDisplay();
// Releases the window's offscreen buffer (glimp_egl.cpp).
void ReleaseWindowSurface(HostWindow& window);
