// The saver window's state and its four message handlers.
#pragma once

#include "platform/host.h"

struct SaverState {
  bool previewMode = false;
  HostRect rect{};
  int screenWidth = 0, screenHeight = 0;
  int colorBits = 0;
  unsigned timerId = 0;
  HostBitmap* previewBitmap = nullptr;
  HDC previewDC = nullptr;
  HDC windowDC = nullptr;
  int destroyCount = 0;
  int viewport[4] = {};  // x, y, width, height of the drawing area
};

// The half-size factor, 1/1.414.
constexpr double kHalfSizeFactor = 0.7072135785007072;

LRESULT OnCreate(HWND window);
LRESULT OnPaint(HWND window);
LRESULT OnTimer(HWND window);
LRESULT OnDestroy(HWND window);
// A full-screen run whose window changed size: the drawing area follows it.
void OnSize(HWND window);
void InitFullScreen(HWND window, int width, int height);

extern SaverState saver;
