/*
 * Runs the saver as a separate process and works it from outside, through its windows, the screen
 * and simulated input. StartSaver fills a SaverProcess that the waiting and focus helpers then
 * take, and EndSaver must come last because it alone closes the process handles. Both window
 * searches share one polling loop that also stops when the process ends. Key presses and pointer
 * moves go into the system's input stream, not to a chosen window, so they reach whatever has the
 * focus or lies under the pointer.
 */
#include "wine_harness.h"

#include <shlobj.h>

#include "screen_capture.h"

#include <algorithm>
#include <vector>

namespace {

std::string SaverPath() {
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string path(self, n);
  // Keeps everything up to the last separator: C:\out\tests.exe gives C:\out\korvella.scr.
  return path.substr(0, path.find_last_of("\\/") + 1) + "korvella.scr";
}

// Passed through EnumWindows to MatchWindow. The caption is looked at only when windowClass is
// null.
struct WindowSearch {
  DWORD processId;
  const char* windowClass;
  const char* caption;
  HWND found;
};

// Returning TRUE goes on to the next window; FALSE ends the enumeration at the first match.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam) {
  WindowSearch& search = *reinterpret_cast<WindowSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
  char text[256] = {};
  if (search.windowClass) {
    GetClassNameA(window, text, sizeof text);
    if (std::string(text) != search.windowClass) return TRUE;
  } else {
    GetWindowTextA(window, text, sizeof text);
    if (std::string(text) != search.caption) return TRUE;
  }
  search.found = window;
  return FALSE;
}

HWND WaitForWindow(const SaverProcess& saver, const char* windowClass, const char* caption,
                   DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    WindowSearch search{saver.info.dwProcessId, windowClass, caption, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The check follows a search, so a timeout of 0 still looks once.
    if (GetTickCount() - start > timeoutMs) return nullptr;
    // This wait is also the pause between searches, and it is cut short when the process ends.
    if (WaitForSingleObject(saver.info.hProcess, 50) == WAIT_OBJECT_0) return nullptr;  // it ended
  }
}

std::string KnownFolder(REFKNOWNFOLDERID id) {
  wchar_t* folder = nullptr;
  std::string narrow;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder))) {
    char buffer[MAX_PATH * 3] = {};
    WideCharToMultiByte(CP_UTF8, 0, folder, -1, buffer, sizeof buffer, nullptr, nullptr);
    narrow = buffer;
  }
  // The shell requires this call whether or not the lookup succeeded, and freeing null does
  // nothing. After a failure the result is an empty string.
  CoTaskMemFree(folder);
  return narrow;
}

}  // namespace

SaverProcess StartSaver(const char* arguments) {
  SaverProcess saver;
  // The quotes keep a path with spaces in one piece, since no separate application name is passed
  // below.
  std::string line = "\"" + SaverPath() + "\" " + arguments;
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  saver.started = CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &saver.info) != FALSE;
  return saver;
}

// Also -1 when the process never started. The handles stay open either way, so EndSaver is still
// needed afterwards.
int WaitForExit(SaverProcess& saver, DWORD timeoutMs) {
  if (!saver.started) return -1;
  if (WaitForSingleObject(saver.info.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD status = 0;
  GetExitCodeProcess(saver.info.hProcess, &status);
  return static_cast<int>(status);
}

void EndSaver(SaverProcess& saver) {
  if (!saver.started) return;
  if (WaitForSingleObject(saver.info.hProcess, 0) != WAIT_OBJECT_0) {
    TerminateProcess(saver.info.hProcess, 99);
    // Termination is only requested by the call above, so this waits until the process has really
    // gone, for 5 seconds at most.
    WaitForSingleObject(saver.info.hProcess, 5000);
  }
  CloseHandle(saver.info.hThread);
  CloseHandle(saver.info.hProcess);
  // Makes a second call return at once instead of closing the handles twice.
  saver.started = false;
}

HWND WaitForWindowOfClass(const SaverProcess& saver, const char* windowClass, DWORD timeoutMs) {
  return WaitForWindow(saver, windowClass, nullptr, timeoutMs);
}

HWND WaitForWindowWithCaption(const SaverProcess& saver, const char* caption, DWORD timeoutMs) {
  return WaitForWindow(saver, nullptr, caption, timeoutMs);
}

int CountColouredPixels(const RECT& area) {
  const std::vector<unsigned char> pixels = CaptureScreen(area);
  int coloured = 0;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned char* p = &pixels[i];
    const int hi = std::max(p[0], std::max(p[1], p[2]));
    const int lo = std::min(p[0], std::min(p[1], p[2]));
    // Bright enough and far enough from grey: (200, 140, 140) has a spread of 60 and counts, (200,
    // 200, 200) has none, and (70, 0, 0) is too dark. Channel order does not matter.
    if (hi >= 80 && hi - lo >= 50) ++coloured;
  }
  return coloured;
}

void PressKey(WORD virtualKey, bool shift) {
  INPUT input[4]{};
  UINT n = 0;
  const auto key = [&](WORD vk, DWORD flags) {
    input[n].type = INPUT_KEYBOARD;
    input[n].ki.wVk = vk;
    input[n++].ki.dwFlags = flags;
  };
  if (shift) key(VK_SHIFT, 0);
  key(virtualKey, 0);
  key(virtualKey, KEYEVENTF_KEYUP);
  if (shift) key(VK_SHIFT, KEYEVENTF_KEYUP);
  // Sent in one call so that no other input falls between the events. With Shift there are four:
  // Shift down, key down, key up, Shift up.
  SendInput(n, input, sizeof(INPUT));
}

HWND FocusOf(const SaverProcess& saver) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // GetFocus sees only the calling thread's windows, so the saver's thread is asked by its id.
  return GetGUIThreadInfo(saver.info.dwThreadId, &info) ? info.hwndFocus : nullptr;
}

void MovePointerTo(int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute moves are given in 0..65535 across the primary monitor.
  input.mi.dx = static_cast<LONG>((x * 65535LL + GetSystemMetrics(SM_CXSCREEN) / 2) /
                                  (GetSystemMetrics(SM_CXSCREEN) - 1));
  // Adding half the height rounds to nearest. On a screen 1080 high, y = 540 gives 32798 and the
  // last row, 1079, gives exactly 65535.
  input.mi.dy = static_cast<LONG>((y * 65535LL + GetSystemMetrics(SM_CYSCREEN) / 2) /
                                  (GetSystemMetrics(SM_CYSCREEN) - 1));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof(INPUT));
}

std::string UserSettingsPath() { return KnownFolder(FOLDERID_RoamingAppData) + "\\Korvella\\Kvconfig.ini"; }

std::string WindowsSettingsPath() {
  char folder[MAX_PATH] = {};
  GetWindowsDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\Kvconfig.ini";
}

void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

std::string Narrow(const std::wstring& wide) {
  char buffer[4096] = {};
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}
