// The GTK module's one exported symbol: the program's table in, the
// module's out. Everything else in the module is hidden (built with
// -fvisibility=hidden), so nothing of it can stand in for the program's own.
#include "platform/gtk/module/gtk_module_local.h"

const GtkProgram* program = nullptr;

extern "C" __attribute__((visibility("default"))) const GtkModule* KorvellaGtk_Open(int version,
                                                                                    const GtkProgram* from) {
  static const GtkModule kModule = {
      Gtk_RunDialog,       Gtk_MessageBox,          Gtk_CheckButton,
      Gtk_IsButtonChecked, Gtk_TrackbarSetRangeMin, Gtk_TrackbarSetRangeMax,
      Gtk_TrackbarSetPos,  Gtk_TrackbarGetPos,      Gtk_End,
  };
  if (version != kGtkModuleVersion || !from) return nullptr;
  program = from;
  return &kModule;
}
