// What the end-to-end tests share: an Xvfb of their own, the korvella
// program as a child process, screenshots, and xdotool for input.
#pragma once

// gtest first: Xlib defines None, Bool and Status as macros.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Polls `done` every few milliseconds until it holds or `timeoutMs` passes.
bool PollUntil(const std::function<bool()>& done, int timeoutMs);

struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row 0 at the top
  std::uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
  // Pixels in the rectangle that are not black.
  int CountLit(int x0, int y0, int x1, int y1) const;
  bool Mostly(std::uint32_t colour) const;  // nine in ten pixels; false when empty
};

struct XvfbServer {
  pid_t pid = -1;
  std::string name;  // ":N"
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

struct ChildProcess {
  pid_t pid = -1;
  std::string stderrPath;
  int status = 0;
  bool exited = false;
  std::vector<int> ignoredSignals;  // the child starts with these ignored, the others at default

  // Runs `args` with DISPLAY set to `display` plus the given environment
  // (an empty value removes a variable).
  bool Start(const std::vector<std::string>& args, const std::string& display,
             const std::map<std::string, std::string>& environment = {});
  bool WaitExit(int timeoutMs);  // true once it has ended; status holds the wait status
  bool Running();
  void Signal(int number);
  std::string Stderr() const;
  void Reset();  // kills it if still running, forgets it
  ~ChildProcess() { Reset(); }
};

// Runs xdotool with these arguments against the display; true when it succeeded.
bool Xdotool(const std::string& display, const std::vector<std::string>& args);

// A folder for XDG_CONFIG_HOME, removed with its contents at the end.
struct TempFolder {
  std::string path;
  TempFolder();
  ~TempFolder();
  std::string SettingsFile() const { return path + "/korvella/Kvconfig.ini"; }
};

std::string ReadFile(const std::string& path);  // empty when missing
std::string Korvella();  // the program under test

// The wait status of a run that ended by itself with this exit code.
::testing::AssertionResult ExitedWith(int status, int code);
// The wait status of a run that a signal stopped: after its teardown it ends
// by that same signal, as the daemon expects.
::testing::AssertionResult EndedBySignal(int status, int number);

// A server, a settings folder and the program: every end-to-end test's
// start. The folder is XDG_CONFIG_HOME for the program and for this process,
// so the settings functions read and write the same file the program does.
class KorvellaTest : public ::testing::Test {
 protected:
  void SetUp() override;
  virtual std::vector<std::string> ServerArgs() const { return {}; }
  bool Launch(const std::vector<std::string>& args, std::map<std::string, std::string> environment = {});
  XvfbServer x;
  TempFolder config;
  ChildProcess korvella;
};
