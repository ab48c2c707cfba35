#include "wine_harness.h"

#include <shlobj.h>

#include "screen_capture.h"

#include <algorithm>
#include <cstdio>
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

HWND WaitForWindow(const SaverProcess& saver, const char* windowClass, const char* caption, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    WindowSearch search{saver.info.dwProcessId, windowClass, caption, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    if (GetTickCount() - start > timeoutMs) return nullptr;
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

SaverProcess StartSaver(const char* arguments, bool logClose) {
  SaverProcess saver;
  std::string line = "\"" + SaverPath() + "\" " + arguments;
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  HANDLE logWrite = nullptr;
  char before[8] = "";
  const bool wasSet = GetEnvironmentVariableA("KORVELLA_LOG_CLOSE", before, sizeof before) > 0;
  if (logClose) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&saver.log, &logWrite, &inherit, 1 << 16)) return saver;
    SetHandleInformation(saver.log, HANDLE_FLAG_INHERIT, 0);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = logWrite;
    SetEnvironmentVariableA("KORVELLA_LOG_CLOSE", "1");
  }
  saver.started = CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, logClose, 0, nullptr, nullptr, &startup,
                                 &saver.info) != FALSE;
  if (logClose) {
    SetEnvironmentVariableA("KORVELLA_LOG_CLOSE", wasSet ? before : nullptr);
    CloseHandle(logWrite);  // the saver's copy alone keeps the pipe open
  }
  return saver;
}

std::string SaverLog(SaverProcess& saver) {
  std::string text;
  char chunk[512];
  DWORD n = 0;
  while (saver.log && ReadFile(saver.log, chunk, sizeof chunk, &n, nullptr) && n > 0) text.append(chunk, n);
  return text;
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
    WaitForSingleObject(saver.info.hProcess, 5000);
  }
  CloseHandle(saver.info.hThread);
  CloseHandle(saver.info.hProcess);
  if (saver.log) CloseHandle(saver.log);
  saver.log = nullptr;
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

bool ParkPointer(int x, int y, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    // The second call always changes wine's position, and wine asks the X
    // server to follow only on a change.
    SetCursorPos(x + 1, y);
    SetCursorPos(x, y);
    // Once wine's own position is 100 ms old, GetCursorPos reads the X
    // pointer: the warp took only if it is there.
    Sleep(150);
    POINT now{};
    if (GetCursorPos(&now) && now.x == x && now.y == y) return true;
    if (GetTickCount() - start > timeoutMs) return false;
  }
}

bool PressXKey(const char* keyName) {
  // Wine starts a Unix program given by its Unix path, but its handle cannot
  // be waited on: xdotool touches a file of its own once the key is sent.
  char done[64];
  std::snprintf(done, sizeof done, "/tmp/korvella-xkey-%lu", static_cast<unsigned long>(GetCurrentProcessId()));
  const std::string seen = std::string("Z:") + done;
  DeleteFileA(seen.c_str());
  std::string line = std::string("/usr/bin/xdotool key ") + keyName + " exec touch " + done;
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(seen.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - start > 15000) return false;
    Sleep(2);
  }
  DeleteFileA(seen.c_str());
  return true;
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
