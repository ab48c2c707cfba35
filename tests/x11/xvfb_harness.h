// What the end-to-end tests share: an Xvfb of their own, the korvella
// program as a child process, screenshots, and xdotool for input.
#pragma once

// gtest first: Xlib defines None, Bool and Status as macros.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/files.h"
#include "support/poll.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

struct XvfbServer {
  Subprocess process;
  std::string name;            // ":N"
  Display* display = nullptr;  // the test's own connection

  std::string screen = "1024x768x24";  // the one screen's size, set before Start
  bool Start(const std::vector<std::string>& extraArgs = {});
  void Stop();
  ~XvfbServer() { Stop(); }

  // Whole window or root contents; empty on failure (e.g. the window is gone).
  Screenshot Grab(Window window = 0) const;
  // A mapped InputOutput window with a plain background, flushed to the
  // server; x and y place its border's outer corner.
  Window MakeWindow(int x, int y, int width, int height, unsigned long background, int border = 0) const;
  // Top-level windows (children of the root), bottom to top.
  std::vector<Window> TopLevels() const;
  Window FindByName(const std::string& name) const;  // 0 when none is mapped
  // What a window manager sends when the user clicks a window's close box.
  void CloseBox(Window window) const;
  // Whether another client holds the keyboard grab.
  bool KeyboardGrabbedElsewhere() const;
};

// A child on this test's X server, with this process's environment.
struct ChildProcess : Subprocess {
  // Runs `args` with DISPLAY set to `display` plus the given environment
  // (an empty value removes a variable).
  bool Start(const std::vector<std::string>& args, const std::string& display,
             const std::map<std::string, std::string>& environment = {});
};

// Runs xdotool with these arguments against the display; true when it succeeded.
bool Xdotool(const std::string& display, const std::vector<std::string>& args);

// A folder for XDG_CONFIG_HOME, removed with its contents at the end.
struct SettingsFolder : TempFolder {
  SettingsFolder() { Make("korvella-config"); }
  std::string SettingsFile() const { return path + "/korvella/Kvconfig.ini"; }
};

std::string Korvella();  // the program under test

// A server, a settings folder and the program: every end-to-end test's
// start. The folder is XDG_CONFIG_HOME for the program and for this process,
// so the settings functions read and write the same file the program does.
class KorvellaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  virtual std::vector<std::string> ServerArgs() const { return {}; }
  bool Launch(const std::vector<std::string>& args, std::map<std::string, std::string> environment = {});
  XvfbServer x;
  SettingsFolder config;
  ChildProcess korvella;
};
