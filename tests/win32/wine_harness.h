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
};

// Starts korvella.scr (next to this program) with the arguments.
SaverProcess StartSaver(const char* arguments);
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

// %APPDATA%\Korvella\Kvconfig.ini and the Windows directory's Kvconfig.ini.
std::string UserSettingsPath();
std::string WindowsSettingsPath();
void RemoveFile(const std::string& path);
// UTF-8, for messages.
std::string Narrow(const std::wstring& wide);
