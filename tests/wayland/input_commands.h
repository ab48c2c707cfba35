// The input helpers' command loop (virtual_input on sway, fake_input on
// KWin, remote_desktop_input on GNOME): "ready" once, then one command a
// line from stdin, "ok" after each that the compositor took:
//   place X Y W H   the pointer to X, Y of a W x H layout
//   move DX DY      the pointer by DX, DY pixels
//   click           the left button down and up
//   key             the X key down and up
//   escape          what the helper does for it (gnome-shell: leave the Overview)
//   press, release  the X key down, or up, alone
//   wheel           the wheel turned by one notch
#pragma once

struct InputDevice {
  bool (*place)(int x, int y, int width, int height);
  bool (*move)(int dx, int dy);
  bool (*click)();
  bool (*key)();
  bool (*escape)();  // null: an unknown command
  bool (*done)();    // after each command, until the compositor has it
  // Null where the helper has none: an unknown command.
  bool (*keyState)(bool down);
  bool (*wheel)();
};

// Until the end of input: 0, or 1 after a command that failed (said on
// stderr, named by `helper`).
int ServeInputCommands(const char* helper, const InputDevice& device);
