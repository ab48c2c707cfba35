// The one narrow interface between the portable saver core and the machine.
//
// Everything above platform/ reaches the window system, the clock, the GL
// context, bitmaps, the settings file and dialogs only through these
// functions. Each host links exactly one implementation of every function;
// there are no function pointers and no virtual calls, like a small
// GLimp_/Sys_ layer.
//
// The vocabulary is the saver's own: a window receives four messages, it has
// one device context for its whole life, text is drawn at window pixels with a
// transparent background, bitmaps are read pixel by pixel.
//
// Every host names the same service alike, so a newcomer finds a host's
// clock or GL context in the same file in every folder, and a new host is
// written by filling in the same files:
//
//   section              prefix             file in platform/<host>/
//   -------------------  -----------------  ---------------------------------
//   the host's records   (none)             <host>_local.h, its files only
//   entry, command line  main, WinMain      main.cpp
//   time                 Sys_Milliseconds,  time.cpp (desktop/time.cpp for X11
//                        Sys_Sleep          and Wayland; Sys_ThreadCpu-
//                                           Milliseconds: posix/time.cpp)
//   message boxes        Sys_MessageBox     message_box.cpp (gtk/ for X11 and
//                                           Wayland)
//   saver window         Win_, Sys_Show-    window.cpp (desktop/window.cpp
//                        Cursor, Sys_Post-  for X11 and Wayland, but for
//                        Quit, Dc_Get-      their own Win_GetRect and
//                        DeviceCaps         Dc_GetDeviceCaps)
//   loop, default proc   DefScreenSaverProc loop.cpp (desktop/loop.cpp for
//                                           X11 and Wayland)
//   OpenGL context       GLimp_             glimp_<api>.cpp (glx, egl, wgl)
//   text, bitmaps and    Dc_, Res_          dc.cpp, bitmap.cpp (posix/dc.cpp
//   memory contexts                         and posix/bitmap.cpp on Linux;
//                                           the host's own Dc_BitBlt in its
//                                           dc.cpp)
//   settings file        Prof_              profile.cpp, profile_<part>.cpp
//                                           (posix/ on Linux)
//   dialog controls      Dlg_               dialog.cpp (gtk/ for X11 and
//                                           Wayland; the host's glue in its
//                                           own dialog.cpp)
//   small files          common/atomic_-    atomic_file.cpp (posix/ on Linux)
//                        file.h
//
// The small files are the one service declared elsewhere: reading a file
// whole, replacing one atomically and making folders are for the hosts' own
// settings and outputs, never the core, so platform/common/atomic_file.h
// declares them.
//
// The hosts, the folders they share (common/ for every host, posix/ for the
// Linux hosts, desktop/ and gtk/ for X11 and Wayland) and which host links
// which are listed once, in platform/hosts.txt; CMake and the checks in
// tests/conventions/ read it, and tests/conventions/check_host_files.py holds
// this table to the files. A host includes the core, this file and the
// shared folders it links, never another host's files. A host's own extras
// keep names of their own (the X11 host's launch_options.cpp, power.cpp; the
// Wayland host's surfaces.cpp, idle.cpp; the headless tool's drive.cpp,
// trace.cpp).
#pragma once

#include <cstdint>

// ---- Handles and messages -------------------------------------------------
#if defined(_WIN32)
// On Windows the core sees the platform's own handles, message values and
// device caps, so a message reaches ScreenSaverProc as the system sent it.
#include <windows.h>

using HostWindow = HWND__;
using HostDC = HDC__;
using HostBitmap = HBITMAP__;
using HostGLContext = HGLRC__;
using DeviceCap = int;  // HORZRES, VERTRES, BITSPIXEL
#else
// Opaque to the core; each host defines the structs.
struct HostWindow;  // the saver window, or the configuration dialog
struct HostDC;      // a device context: a window's own, or a memory context
struct HostBitmap;  // a decoded bitmap resource
struct HostGLContext;

using HWND = HostWindow*;
using HDC = HostDC*;

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// The saver window handles four, and WM_SIZE; the dialog procedure three.
// The values are ours; only the names follow the platform the saver was
// designed for.
enum : unsigned {
  WM_CREATE = 1,
  WM_DESTROY,
  WM_PAINT,
  WM_TIMER,
  WM_CLOSE,
  WM_INITDIALOG,
  WM_COMMAND,
  // The window's size changed after creation. Full screen and the preview
  // never change size; a window that is the saver's whole screen can (an X
  // window of our own that a window manager resizes, the daemon's window),
  // and the saver reads the new size from Win_GetRect and Dc_GetDeviceCaps,
  // which asking each frame would cost round trips to the server. lParam:
  // width in the low 16 bits, height in the next 16, as the platform's.
  WM_SIZE,
};

enum DeviceCap { HORZRES, VERTRES, BITSPIXEL };
#endif

// The saver core defines these; the host calls them.
LRESULT ScreenSaverProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);
int ScreenSaverConfigureDialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
int RegisterDialogClasses(void* instance);

// Whatever ScreenSaverProc does not handle goes here (the host's default).
LRESULT DefScreenSaverProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

// ---- Time ------------------------------------------------------------------
std::uint32_t Sys_Milliseconds();  // tick count; wraps after 49.7 days
void Sys_Sleep(std::uint32_t ms);
// CPU time the calling thread has used, for the benchmarks' split of a frame.
double Sys_ThreadCpuMilliseconds();

// ---- Message boxes ---------------------------------------------------------
// A modal box with one OK button; returns when it is closed. owner may be null.
void Sys_MessageBox(HWND owner, const char* text, const char* caption);

// ---- Saver window ----------------------------------------------------------
struct HostRect {
  int left, top, right, bottom;  // screen coordinates
};

HostRect Win_GetRect(HWND window);
HDC Win_GetDC(HWND window);  // the window's own context: the same for its whole life
void Win_ReleaseDC(HWND window, HDC dc);
unsigned Win_SetTimer(HWND window, unsigned id, unsigned periodMs);  // 0 on failure
void Win_KillTimer(HWND window, unsigned id);
void Win_Invalidate(HWND window, bool erase);
int Sys_ShowCursor(bool show);  // returns the new display count
void Sys_PostQuit(int exitCode);

int Dc_GetDeviceCaps(HDC dc, DeviceCap cap);

// ---- OpenGL context --------------------------------------------------------
// The fields the saver fills in its request; every other count is zero.
struct PixelFormatRequest {
  bool drawToWindow, supportOpenGL, doubleBuffer, rgba;
  int colorBits;
  int depthBits;
  int alphaBits, accumBits, stencilBits, auxBuffers;
};

int GLimp_ChoosePixelFormat(HDC dc, const PixelFormatRequest* request);  // 0: none
bool GLimp_SetPixelFormat(HDC dc, int format, const PixelFormatRequest* request);
HostGLContext* GLimp_CreateContext(HDC dc);              // null on failure
bool GLimp_MakeCurrent(HDC dc, HostGLContext* context);  // null context: none current
void GLimp_DeleteContext(HostGLContext* context);
void GLimp_SwapBuffers(HDC dc);

// ---- Text output -----------------------------------------------------------
// Text is queued on the context and drawn over the frame just before the next
// buffer swap, so it shows in the presented picture without touching the
// saver's GL state.
void Dc_SetTextColor(HDC dc, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void Dc_SetBkModeTransparent(HDC dc);
void Dc_TextOut(HDC dc, int x, int y, const char* text, int length);

// ---- Bitmap resources and memory contexts ----------------------------------
HostBitmap* Res_LoadBitmap(int id);  // null when there is no such resource
void Res_DeleteBitmap(HostBitmap* bitmap);
HDC Dc_CreateMemory();  // compatible with the screen
void Dc_DeleteMemory(HDC memory);
void Dc_SelectBitmap(HDC memory, HostBitmap* bitmap);
void Dc_GetBitmapSize(HDC memory, int* width, int* height);  // of the selected bitmap
// Colour of a pixel of the selected bitmap, row 0 at the top: red in bits
// 0-7, green 8-15, blue 16-23.
std::uint32_t Dc_GetPixel(HDC memory, int x, int y);
// Plain source copy of a memory context's bitmap into a window's context,
// clipped by the window.
void Dc_BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY);

// ---- Settings file ---------------------------------------------------------
// fileName is given without a folder; the host decides where such files live.
// A value that is not a decimal 32-bit integer counts as missing.
int Prof_GetInt(const char* section, const char* key, int defaultValue, const char* fileName);
bool Prof_WriteString(const char* section, const char* key, const char* value, const char* fileName);
// Right after a Prof_WriteString that failed: a message box naming the file
// and the reason that call failed.
void Prof_ShowWriteError(HWND owner, const char* fileName);

// ---- Dialog controls -------------------------------------------------------
void Dlg_CheckButton(HWND dialog, int id, bool checked);
bool Dlg_IsButtonChecked(HWND dialog, int id);
void Dlg_TrackbarSetRangeMin(HWND dialog, int id, int minimum, bool redraw);
void Dlg_TrackbarSetRangeMax(HWND dialog, int id, int maximum, bool redraw);
void Dlg_TrackbarSetPos(HWND dialog, int id, int position, bool redraw);  // clamped into the range
int Dlg_TrackbarGetPos(HWND dialog, int id);
void Dlg_End(HWND dialog, int result);
