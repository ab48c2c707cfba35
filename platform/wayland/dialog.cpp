// The Wayland host's side of the GTK dialog: the window record the dialog
// procedure gets for the dialog, and the backend of the saver's boxes. GTK
// runs natively on Wayland, with its own connection.
#include "platform/gtk/gtk_host.h"
#include "platform/wayland/wayland_local.h"

const char* const kGtkSaverBackend = "wayland";
const char* const kGtkDisplayAdvice = "set WAYLAND_DISPLAY to a running Wayland compositor";

namespace {

HostWindow dialogWindow;

}  // namespace

HWND GtkHost_DialogWindow(DialogWidgets* widgets) {
  dialogWindow = HostWindow();
  dialogWindow.dialog = widgets;
  return &dialogWindow;
}

DialogWidgets* GtkHost_WidgetsOf(HWND window) { return window ? window->dialog : nullptr; }
