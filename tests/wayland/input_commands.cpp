#include "input_commands.h"

#include <cstdio>
#include <cstring>

int ServeInputCommands(const char* helper, const InputDevice& device) {
  std::puts("ready");
  std::fflush(stdout);
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    int x = 0, y = 0, w = 0, h = 0;
    bool done = false;
    if (std::sscanf(line, "place %d %d %d %d", &x, &y, &w, &h) == 4)
      done = device.place(x, y, w, h);
    else if (std::sscanf(line, "move %d %d", &x, &y) == 2)
      done = device.move(x, y);
    else if (std::strncmp(line, "click", 5) == 0)
      done = device.click();
    else if ((std::strncmp(line, "press", 5) == 0 || std::strncmp(line, "release", 7) == 0) && device.keyState)
      done = device.keyState(line[0] == 'p');
    else if (std::strncmp(line, "wheel", 5) == 0 && device.wheel)
      done = device.wheel();
    else if (std::strncmp(line, "key", 3) == 0)
      done = device.key();
    else if (std::strncmp(line, "escape", 6) == 0 && device.escape)
      done = device.escape();
    else
      std::fprintf(stderr, "%s: unknown command: %s", helper, line);
    if (!done || !device.done()) return 1;
    std::puts("ok");
    std::fflush(stdout);
  }
  return 0;
}
