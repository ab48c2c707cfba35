// The configuration dialog and message boxes through GTK 3, shared by the
// Linux hosts with a display (X11, Wayland): GTK runs natively on both.
//
// GTK lives in a module of its own (gtk_module.h), loaded and started only
// when a box or the dialog is needed. The dialog is built from the dialog
// description in resources/ and driven by the saver's own dialog procedure
// through the Dlg_* functions of platform/host.h.
#pragma once

#include "platform/host.h"

struct DialogWidgets;

// ---- What platform/gtk gives its host
// The settings dialog; answers the exit status (1 when the GTK module
// cannot be loaded). A stop signal closes it as Cancel does, and then ends
// the program by that signal.
int Gtk_RunConfigurationDialog();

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
