// The settings dialog and the Dlg_* services of platform/host.h, passed on to
// the GTK module (gtk_module.h), which the dialog loads.
#include "platform/gtk/gtk_host.h"
#include "platform/gtk/gtk_module.h"

int Gtk_RunConfigurationDialog() {
  const GtkModule* gtk = Gtk_LoadModule();
  return gtk ? gtk->runConfigurationDialog() : 1;
}

// ---- host.h: dialog controls
// Only the dialog calls them, so the module is loaded whenever they matter.

void Dlg_CheckButton(HWND dialog, int id, bool checked) {
  if (const GtkModule* gtk = Gtk_LoadedModule()) gtk->checkButton(dialog, id, checked);
}

bool Dlg_IsButtonChecked(HWND dialog, int id) {
  const GtkModule* gtk = Gtk_LoadedModule();
  return gtk && gtk->isButtonChecked(dialog, id);
}

void Dlg_TrackbarSetRangeMin(HWND dialog, int id, int minimum, bool) {
  if (const GtkModule* gtk = Gtk_LoadedModule()) gtk->trackbarSetRangeMin(dialog, id, minimum);
}

void Dlg_TrackbarSetRangeMax(HWND dialog, int id, int maximum, bool) {
  if (const GtkModule* gtk = Gtk_LoadedModule()) gtk->trackbarSetRangeMax(dialog, id, maximum);
}

void Dlg_TrackbarSetPos(HWND dialog, int id, int position, bool) {
  if (const GtkModule* gtk = Gtk_LoadedModule()) gtk->trackbarSetPos(dialog, id, position);
}

int Dlg_TrackbarGetPos(HWND dialog, int id) {
  const GtkModule* gtk = Gtk_LoadedModule();
  return gtk ? gtk->trackbarGetPos(dialog, id) : 0;
}

void Dlg_End(HWND dialog, int result) {
  if (const GtkModule* gtk = Gtk_LoadedModule()) gtk->end(dialog, result);
}
