// The X11 host's side of the GTK dialog: the window record the dialog
// procedure gets for the dialog, and the backend of the saver's boxes.
#include "platform/gtk/gtk_host.h"
#include "platform/x11/x11_local.h"

const char* const kGtkSaverBackend = "x11";
const char* const kGtkDisplayAdvice = "set DISPLAY to a running X server";

namespace {

HostWindow dialogWindow;

}  // namespace

HWND GtkHost_DialogWindow(DialogWidgets* widgets) {
  dialogWindow = HostWindow();
  dialogWindow.role = WindowRole::Dialog;
  dialogWindow.dialog = widgets;
  return &dialogWindow;
}

DialogWidgets* GtkHost_WidgetsOf(HWND window) {
  return window && window->role == WindowRole::Dialog ? window->dialog : nullptr;
}
