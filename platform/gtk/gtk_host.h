// The configuration dialog and message boxes through GTK 3, shared by the
// Linux hosts with a display (X11, Wayland): GTK runs natively on both.
//
// GTK is started only when a box or the dialog is needed. The dialog is
// built from the dialog description in resources/ and driven by the saver's
// own dialog procedure through the Dlg_* functions of platform/host.h.
#pragma once

#include <gtk/gtk.h>

#include "platform/host.h"

struct DialogWidgets;

// ---- What platform/gtk gives its host
// Starts GTK once; false when there is no display. A saver run keeps the C
// locale and shows its boxes on the display it draws on.
bool Gtk_Start(bool saverRun);
// The settings dialog; answers the exit status. A stop signal closes it as
// Cancel does, and then ends the program by that signal.
int Gtk_RunConfigurationDialog();
// The dialog's GTK window when `window` is the dialog, otherwise null.
GtkWindow* Gtk_DialogWindow(HWND window);

// ---- What a host that uses platform/gtk provides
// The GDK backend of the saver's display ("x11", "wayland"), for the boxes a
// saver run shows.
extern const char* const kGtkSaverBackend;
// What to do when no display can be opened for the dialog, in the host's
// terms ("set DISPLAY to a running X server").
extern const char* const kGtkDisplayAdvice;
// The handle the dialog procedure gets for the dialog: a window record of the
// host's own that carries the widgets, valid until the next call.
HWND GtkHost_DialogWindow(DialogWidgets* widgets);
// The widgets a dialog handle carries; null for any other window.
DialogWidgets* GtkHost_WidgetsOf(HWND window);
