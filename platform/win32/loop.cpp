// Our screen-saver library: the saver window's class, its creation full
// screen or inside a preview parent, the message loop, and the closing
// rules of DefScreenSaverProc. Windows ships no working library of this kind
// for this compiler, so it is the saver's own.
#include "platform/common/close_rules.h"
#include "platform/win32/win32_local.h"

#include <windowsx.h>

#include <cstdio>

ScreenSaverLibrary library;

namespace {

constexpr const char* kSaverClass = "WindowsScreenSaverClass";
constexpr const char* kCoverClass = "KorvellaCover";

// With KORVELLA_LOG_CLOSE set, the reason a saver closes goes to stderr, so a
// saver that quits on its own can be told apart from one that was ended.
bool LogCloseWanted() {
  static const bool wanted = GetEnvironmentVariableA("KORVELLA_LOG_CLOSE", nullptr, 0) > 0;
  return wanted;
}

void Describe(HWND window, char* out, std::size_t size) {
  DWORD process = 0;
  const DWORD thread = window ? GetWindowThreadProcessId(window, &process) : 0;
  char windowClass[64] = "";
  if (window) GetClassNameA(window, windowClass, sizeof windowClass);
  std::snprintf(out, size, "%p (class \"%s\", process %lu%s, thread %lu, %s)", static_cast<void*>(window), windowClass,
                static_cast<unsigned long>(process), process == GetCurrentProcessId() ? " = ours" : "",
                static_cast<unsigned long>(thread), window && IsWindowVisible(window) ? "visible" : "not visible");
}

void Log(const char* what, const char* reason, HWND other) {
  if (!LogCloseWanted()) return;
  char who[256] = "";
  Describe(other, who, sizeof who);
  const DWORD now = GetTickCount();
  std::fprintf(stderr,
               "korvella.scr: %s %lu ms after the window showed (tick %lu, frame %lu): %s; the focus is on %s\n", what,
               static_cast<unsigned long>(now - library.shownAt), static_cast<unsigned long>(now),
               static_cast<unsigned long>(library.frames), reason, who);
  std::fflush(stderr);
}

void RequestClose(const char* reason, HWND other = nullptr) {
  if (library.closing || !library.window) return;
  Log("closing", reason, other ? other : GetForegroundWindow());
  library.closing = true;
  PostMessageA(library.window, WM_CLOSE, 0, 0);
}

bool FullScreen() { return library.mode == SaverMode::FullScreen; }

// The input that ends a full-screen saver, on its window or a cover. Answers
// true when the message was one of them.
bool CloseOnInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      RequestClose(message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? "a key" : "a mouse button");
      return true;
    case WM_MOUSEMOVE: {
      // Moves arrive merged and in window coordinates: measure the screen
      // position the move carries against the start. Not GetCursorPos when
      // the message is read: wine answers that with the X pointer once its
      // own position is 100 ms old, and the two differ after a program moved
      // the pointer while a full-screen window held the X pointer grab.
      POINT now{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (ClientToScreen(window, &now) && PointerMoveCloses(library.pointerRest, now.x, now.y)) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "the pointer moved from %d,%d to %ld,%ld", library.pointerRest.x,
                      library.pointerRest.y, static_cast<long>(now.x), static_cast<long>(now.y));
        RequestClose(reason);
      }
      return true;
    }
    case WM_ACTIVATEAPP:
    case WM_ACTIVATE:
      // Judged by where the focus went, now and after each later message.
      if (message == WM_ACTIVATEAPP ? !wParam : LOWORD(wParam) == WA_INACTIVE) library.focusLost = true;
      return false;
    default:
      return false;
  }
}

// After the saver lost the activation: a user moved the focus only when a
// visible window of another process has it. Windows and wine also hand the
// focus to the desktop window, or to nothing, while they settle a new topmost
// window (wine does when the X focus leaves the window just mapped); the
// saver then takes it back and runs on.
void JudgeLostFocus() {
  if (!library.focusLost || library.closing || !library.window) return;
  const HWND focus = GetForegroundWindow();
  DWORD owner = 0;
  if (focus && GetWindowThreadProcessId(focus, &owner) && owner == GetCurrentProcessId()) {
    library.focusLost = false;  // back with the saver or one of its covers
    return;
  }
  if (focus && focus != GetDesktopWindow() && IsWindowVisible(focus)) {
    RequestClose("another program's window took the focus", focus);
    return;
  }
  Log("taking the focus back", "the focus went to no program's window", focus);
  library.focusLost = false;
  SetForegroundWindow(library.window);
}

// The black windows over every monitor but the primary one.
LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR) {
    SetCursor(nullptr);
    return TRUE;
  }
  if (CloseOnInput(window, message, wParam, lParam)) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) library.window = window;
  // Once closing, no more frames: the window only waits for its destruction.
  if (message == WM_PAINT && library.closing) {
    ValidateRect(window, nullptr);
    return 0;
  }
  if (message == WM_PAINT) ++library.frames;
  const LRESULT result = ScreenSaverProc(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) ForgetQueue(window);
  return result;
}

bool RegisterClasses() {
  WNDCLASSA saverClass{};
  // Its own device context, kept for the window's whole life; black behind.
  saverClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  saverClass.lpfnWndProc = SaverWindowProc;
  saverClass.hInstance = library.instance;
  saverClass.hIcon = LoadIconA(library.instance, MAKEINTRESOURCEA(1));
  saverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  saverClass.lpszClassName = kSaverClass;
  // A second saver window in one process (a test) finds the classes there.
  if (!RegisterClassA(&saverClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  WNDCLASSA coverClass{};
  coverClass.lpfnWndProc = CoverProc;
  coverClass.hInstance = library.instance;
  coverClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  coverClass.lpszClassName = kCoverClass;
  return RegisterClassA(&coverClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

BOOL CALLBACK CoverMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info) || (info.dwFlags & MONITORINFOF_PRIMARY)) return TRUE;
  const RECT& r = info.rcMonitor;
  // Owned by the saver window, so they go when it goes; shown without taking
  // the focus, which would deactivate, and so close, the saver.
  const HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kCoverClass, "", WS_POPUP,
                                     r.left, r.top, r.right - r.left, r.bottom - r.top, library.window, nullptr,
                                     library.instance, nullptr);
  if (cover) ShowWindow(cover, SW_SHOWNOACTIVATE);
  return TRUE;
}

HWND CreateSaverWindow() {
  if (FullScreen()) {
    // The primary monitor: its top-left corner is the screen's origin.
    return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kSaverClass, "Korvella", WS_POPUP | WS_VISIBLE, 0, 0,
                           GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                           library.instance, nullptr);
  }
  RECT client{};
  GetClientRect(library.parent, &client);
  return CreateWindowExA(0, kSaverClass, "Korvella", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, client.right,
                         client.bottom, library.parent, nullptr, library.instance, nullptr);
}

}  // namespace

LRESULT DefScreenSaverProc(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
  // One saver at a time: the system's request to start another is refused.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_SCREENSAVE) return 0;
  if (FullScreen()) {
    if (message == WM_SETCURSOR) {
      SetCursor(nullptr);
      return TRUE;
    }
    if (CloseOnInput(window, message, wParam, lParam)) return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int RunSaverWindow() {
  if (!RegisterClasses()) return 1;
  POINT start;
  if (GetCursorPos(&start)) PointerRestsAt(library.pointerRest, start.x, start.y);
  library.shownAt = GetTickCount();
  const HWND window = CreateSaverWindow();
  if (!window) return 1;
  if (FullScreen()) {
    EnumDisplayMonitors(nullptr, nullptr, CoverMonitor, 0);
    SetForegroundWindow(window);
    SetFocus(window);
  }
  MSG message{};
  int status = 0;
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) {
      status = static_cast<int>(message.wParam);
      break;
    }
    if (got < 0) {
      status = 1;
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (FullScreen()) JudgeLostFocus();
    // A preview ends with its parent, which may live in another process.
    if (!FullScreen() && library.window && !IsWindow(library.parent) && IsWindow(library.window)) {
      library.closing = true;
      DestroyWindow(library.window);
    }
  }
  return status;
}
