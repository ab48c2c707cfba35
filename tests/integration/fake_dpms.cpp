// Preloaded in front of libXext to play a server's DPMS state, which Xvfb
// cannot: FAKE_DPMS="extension capable info enabled level", five integers
// (the first four 0 or 1: present, capable, DPMSInfo succeeds, enabled).
// With FAKE_DPMS_FILE the same five are read from that file at every call,
// so a test can turn the monitor off and on under a running program.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include <cstdio>
#include <cstdlib>

namespace {
struct FakeState {
  int extension = 0, capable = 0, info = 0, enabled = 0, level = 0;
};
FakeState Read() {
  FakeState s;
  char buffer[64] = "";
  const char* text = std::getenv("FAKE_DPMS");
  if (const char* path = std::getenv("FAKE_DPMS_FILE")) {
    text = buffer;
    if (std::FILE* file = std::fopen(path, "r")) {
      size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
      buffer[got] = 0;
      std::fclose(file);
    }
  }
  if (text) std::sscanf(text, "%d %d %d %d %d", &s.extension, &s.capable, &s.info, &s.enabled, &s.level);
  return s;
}
}  // namespace

Bool DPMSQueryExtension(Display*, int* eventBase, int* errorBase) {
  *eventBase = 0;
  *errorBase = 0;
  return Read().extension ? True : False;
}

Bool DPMSCapable(Display*) { return Read().capable ? True : False; }

Status DPMSInfo(Display*, CARD16* level, BOOL* enabled) {
  const FakeState s = Read();
  if (!s.info) return 0;
  *level = CARD16(s.level);
  *enabled = s.enabled ? True : False;
  return 1;
}
