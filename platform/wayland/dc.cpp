// The preview copy. A Wayland client cannot draw into another program's
// window, so the saver's window here is always its whole screen and the
// saver never copies its preview picture; a copy that came anyway would have
// no CPU surface to land on.
#include "platform/wayland/wayland_local.h"

void Dc_BitBlt(HDC, int, int, int, int, HDC, int, int) {}
