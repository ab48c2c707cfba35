#include "platform/x11/dpms.h"

#include <X11/extensions/dpms.h>

bool IsDisplayPoweredOff(Display* display) {
  if (!display) return false;
  // Asking for the extension first keeps libXext quiet on servers without it
  // (Xvfb, nested servers): DPMSCapable alone prints a warning per call there.
  int eventBase = 0;
  int errorBase = 0;
  if (!DPMSQueryExtension(display, &eventBase, &errorBase)) return false;
  if (!DPMSCapable(display)) return false;
  CARD16 level = DPMSModeOn;
  BOOL enabled = False;
  if (!DPMSInfo(display, &level, &enabled)) return false;
  return enabled && level != DPMSModeOn;
}
