// Driving the real korvella.scr from another Windows process: starting it,
// finding its windows, reading the screen, sending input, and the settings
// files it reads and writes.
#pragma once

#include <windows.h>

#include <string>

#include "text_files.h"

struct SaverProcess {
  PROCESS_INFORMATION info{};
  bool started = false;
  HANDLE log = nullptr;  // the read end of its stderr, when logging
};

// Starts korvella.scr (next to this program) with the arguments; with
// logClose, KORVELLA_LOG_CLOSE set and its stderr kept for SaverLog.
SaverProcess StartSaver(const char* arguments, bool logClose = false);
// What the saver wrote to stderr; read once it has ended.
std::string SaverLog(SaverProcess& saver);
// Waits up to timeoutMs for the process to end; its exit status, or -1 when
// it is still running. Ends it by its handle and closes the handles on the
// way out when asked.
int WaitForExit(SaverProcess& saver, DWORD timeoutMs);
void EndSaver(SaverProcess& saver);

// The process's first visible top-level window of the class, or with that
// caption; polls for up to timeoutMs. Null when none appeared.
HWND WaitForWindowOfClass(const SaverProcess& saver, const char* windowClass, DWORD timeoutMs);
HWND WaitForWindowWithCaption(const SaverProcess& saver, const char* caption, DWORD timeoutMs);

// Pixels of the screen's rectangle that are clearly coloured (not black,
// grey or white).
int CountColouredPixels(const RECT& area);

// A key pressed and let go, with Shift held when asked.
void PressKey(WORD virtualKey, bool shift = false);
// The window with the keyboard focus in the process's main thread.
HWND FocusOf(const SaverProcess& saver);
void MovePointerTo(int x, int y);
// Puts the pointer at x, y for wine and for the X server alike, while no
// saver runs; false when the X pointer did not get there within timeoutMs.
// A move sent while a full-screen window holds the X pointer grab (wine
// grabs it for one) moves only wine's position: the X pointer stays, and a
// saver started later sees the pointer jump between the two by itself.
bool ParkPointer(int x, int y, DWORD timeoutMs);
// A key pressed and let go through the X server (xdotool), as a user's key
// reaches wine, rather than through wine's own input queue; returns once
// the key is sent, false when xdotool did not run.
bool PressXKey(const char* keyName);

// %APPDATA%\Korvella\Kvconfig.ini and the Windows directory's Kvconfig.ini.
std::string UserSettingsPath();
std::string WindowsSettingsPath();
void RemoveFile(const std::string& path);
// UTF-8, for messages.
std::string Narrow(const std::wstring& wide);
