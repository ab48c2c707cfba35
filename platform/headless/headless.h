// The headless host's own controls, for korvella-render and for the GL tests.
//
// The host models one screen of a chosen size and colour depth. The saver
// window covers it, or is a smaller child for the preview; its device context
// renders through EGL on Mesa's surfaceless platform into an offscreen buffer
// of the window's size, and keeps a CPU surface for plain bitmap copies. The
// clock is simulated: it moves only when the saver sleeps, and by a fixed work
// time per buffer swap.
#pragma once

#include <cstdint>

#include "platform/host.h"

struct HeadlessScreen {
  int width = 1024, height = 768;
  int bits = 32;  // 16, 24 or 32
};

// ---- Windows ---------------------------------------------------------------
// The saver window: the whole screen, or with previewWidth and previewHeight
// above zero a child of that size (its rectangle 0, 0, w, h). Sets the screen.
HWND Headless_CreateWindow(const HeadlessScreen& screen, int previewWidth = 0, int previewHeight = 0);
// Releases the window's offscreen buffer and surface. A context made for it
// must be deleted first, or be current nowhere.
void Headless_DestroyWindow(HWND window);

bool Headless_IsInvalid(HWND window);
void Headless_Validate(HWND window);
// Delivers WM_TIMER to ScreenSaverProc for every timer of the window whose
// period has passed on the clock since it last fired. Returns how many fired.
int Headless_FireDueTimers(HWND window);
bool Headless_HasTimer(HWND window, unsigned id);

// The window's CPU surface (what bitmap copies drew), 3 bytes a pixel, row 0
// at the top; its size is the window's.
const std::uint8_t* Headless_SurfacePixels(HWND window, int* width, int* height);

// ---- GL --------------------------------------------------------------------
// A window of the given size with a context current on it, chosen as the
// saver's own request would choose (colour and depth bits = colorBits), for
// tests that need GL but not the saver. Null on failure.
HWND Headless_CreateGL(int width, int height, int colorBits);
void Headless_DestroyGL(HWND window);  // makes no context current, deletes it and the window

struct HeadlessFormat {
  int red, green, blue, alpha, depth, stencil;
};
// The sizes of a format index that GLimp_ChoosePixelFormat returned.
bool Headless_DescribeFormat(int format, HeadlessFormat* out);
// While set, GLimp_ChoosePixelFormat finds nothing (a machine without GL).
void Headless_SetNoPixelFormats(bool none);

// Reads the current context's back buffer, GL window coordinates (row 0 at
// the bottom), 3 bytes a pixel.
void Headless_ReadPixels(int x, int y, int width, int height, std::uint8_t* rgb);
// One pixel, counted from the window's top-left corner, as r | g << 8 | b << 16.
std::uint32_t Headless_ReadPixel(HWND window, int x, int y);

// Called inside every GLimp_SwapBuffers after the queued text is drawn and
// before the swap, so the frame can be read. Null removes it.
using HeadlessSwapHook = void (*)(HDC dc, void* user);
void Headless_SetSwapHook(HeadlessSwapHook hook, void* user);
// While false, the text queued on a window is dropped instead of drawn.
void Headless_SetDrawText(bool draw);
// Finish all rendering before each swap (for timing frames).
void Headless_SetFinishOnSwap(bool finish);
std::uint32_t Headless_SwapCount();

// ---- Clock -----------------------------------------------------------------
void Headless_SetClock(std::uint32_t tick);
// Milliseconds the clock moves at every buffer swap: the frame's rendering.
void Headless_SetWorkMs(std::uint32_t ms);
void Headless_AdvanceClock(std::uint32_t ms);

// ---- Default procedure -----------------------------------------------------
// DefScreenSaverProc notes each message handed to it and answers a set value
// (0 until told otherwise), so a message passed on can be told from one the
// saver answered itself.
struct HeadlessDefaultCall {
  HWND window;
  unsigned message;
  WPARAM wParam;
  LPARAM lParam;
};
void Headless_SetDefaultAnswer(LRESULT answer);
// How many messages reached it since the session began; the last one in *last.
int Headless_DefaultCalls(HeadlessDefaultCall* last);

// ---- Session ---------------------------------------------------------------
int Headless_CursorCount();
bool Headless_QuitPosted(int* exitCode);
// The message boxes shown so far, and the last one's "caption: text".
int Headless_MessageBoxCount();
const char* Headless_LastMessageBox();
// Back to a fresh session: cursor count 0, no quit, no message boxes, no
// hook, clock at 1000, no work time, pixel formats available, no default
// procedure calls and its answer 0.
void Headless_ResetSession();
