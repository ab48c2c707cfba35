// The GTK module's own declarations, shared by its files only
// (platform/gtk/module/): the program's table and what each file gives the
// entry in entry.cpp.
#pragma once

#include <gtk/gtk.h>

#include "platform/gtk/gtk_module.h"

// The program's functions, set once by KorvellaGtk_Open.
extern const GtkProgram* program;

// ---- message_box.cpp
// Starts GTK once; false when there is no display. A saver run keeps the C
// locale and shows its boxes on the display it draws on.
bool Gtk_Start(bool saverRun);
bool Gtk_MessageBox(HWND owner, const char* text, const char* caption);

// ---- dialog.cpp
int Gtk_RunDialog();
// The dialog's GTK window when `window` is the dialog, otherwise null.
GtkWindow* Gtk_DialogWindow(HWND window);
void Gtk_CheckButton(HWND dialog, int id, bool checked);
bool Gtk_IsButtonChecked(HWND dialog, int id);
void Gtk_TrackbarSetRangeMin(HWND dialog, int id, int minimum);
void Gtk_TrackbarSetRangeMax(HWND dialog, int id, int maximum);
void Gtk_TrackbarSetPos(HWND dialog, int id, int position);
int Gtk_TrackbarGetPos(HWND dialog, int id);
void Gtk_End(HWND dialog, int result);
