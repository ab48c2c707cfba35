// Preloaded in front of libXext to play a server's DPMS state, which Xvfb
// cannot: FAKE_DPMS="extension capable info enabled level", five integers
// (the first four 0 or 1: present, capable, DPMSInfo succeeds, enabled).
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
  const char* text = std::getenv("FAKE_DPMS");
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
