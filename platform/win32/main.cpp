// The process entry of korvella.scr: the command line decides between the
// saver window, the preview, the settings dialog and the password change.
#include "platform/win32/utf8.h"
#include "platform/win32/win32_local.h"

#include <mmsystem.h>

#include <cstdio>

namespace {

constexpr const char* kPasswordText = "Korvella has no password of its own. To ask for your password when the "
                                      "screen saver ends, tick \"On resume, display logon screen\" in Screen Saver "
                                      "Settings.";

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  library.instance = instance;
  SaverCommand command;
  const char* error = "";
  if (!ParseSaverCommand(commandLine, &command, &error)) {
    std::fprintf(stderr, "korvella.scr: %s\n", error);
    return 2;
  }
  library.mode = command.mode;
  const HWND named = reinterpret_cast<HWND>(command.window);
  switch (command.mode) {
    case SaverMode::Configure:
      return RunConfigureDialog(named);
    case SaverMode::ChangePassword:
      MessageBoxW(named, Wide(kPasswordText).c_str(), L"Korvella", MB_OK | MB_ICONINFORMATION);
      return 0;
    case SaverMode::Preview:
      if (!IsWindow(named)) {
        std::fprintf(stderr, "korvella.scr: /p %llu is not a window\n",
                     static_cast<unsigned long long>(command.window));
        return 2;
      }
      library.parent = named;
      break;
    case SaverMode::FullScreen:
      break;
  }
  // Millisecond ticks and sleeps: the frames pace themselves to 12 ms.
  timeBeginPeriod(1);
  const int status = RunSaverWindow();
  timeEndPeriod(1);
  return status;
}
