// The screen saver's command line, as Windows' Screen Saver Settings and the
// system start it: /s full screen, /p HWND (or /p:HWND) a preview inside that
// window, /c (or /c:HWND) the settings dialog owned by that window, /a the
// password change, and no argument the settings dialog. Letters in either
// case, '-' as well as '/'.
#pragma once

#include <cstdint>

enum class SaverMode { FullScreen, Preview, Configure, ChangePassword };

struct SaverCommand {
  SaverMode mode = SaverMode::Configure;
  std::uintptr_t window = 0;  // Preview: the parent; Configure, ChangePassword: the owner (0: none)
};

// False when the line names no mode this saver knows or a window handle is
// malformed or missing where one is needed; error then says which, in one
// line.
bool ParseSaverCommand(const char* commandLine, SaverCommand* out, const char** error);
