// Prints "off" when IsDisplayPoweredOff says the display is powered down,
// "on" otherwise, for the display named by DISPLAY.
#include <cstdio>

#include "platform/x11/dpms.h"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "dpms_probe: cannot open the display\n");
    return 1;
  }
  std::printf("%s\n", IsDisplayPoweredOff(display) ? "off" : "on");
  XCloseDisplay(display);
  return 0;
}
