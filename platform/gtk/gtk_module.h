// The boundary between a Linux host and its GTK module, korvella-gtk.so
// (platform/gtk/module/): the settings dialog and the message boxes with GTK
// 3 and every library it brings. The host loads the module the first time
// it needs one of them, so a saver run that shows no box never maps GTK.
//
// The two sides hand each other a table of functions rather than the
// program exporting its symbols: the module then names nothing of the
// program and links with --no-undefined against GTK alone, so it cannot
// carry a second copy of the core or its globals (that would fail its link),
// a changed signature fails the build instead of a load, and the programs
// export nothing. The tables stay inside platform/: the core still calls its
// host directly, as host.h says.
#pragma once

#include <csignal>

#include "platform/host.h"
#include "resources/resources.h"

struct DialogWidgets;

// What the program lends the module: its dialog procedure and the few
// services of its own that the dialog and boxes use.
struct GtkProgram {
  int (*configureDialog)(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam);
  int (*registerDialogClasses)(void* instance);
  const ResourceData* (*findResource)(int id, ResourceKind kind);
  HostBitmap* (*loadBitmap)(int id);
  void (*deleteBitmap)(HostBitmap* bitmap);
  HDC (*createMemory)();
  void (*deleteMemory)(HDC memory);
  void (*selectBitmap)(HDC memory, HostBitmap* bitmap);
  void (*getBitmapSize)(HDC memory, int* width, int* height);
  std::uint32_t (*getPixel)(HDC memory, int x, int y);
  volatile std::sig_atomic_t* stopSignal;  // platform/posix/stop_signals.h
  bool (*signalIgnored)(int number);
  void (*endBySignal)(int number);
  bool (*stopRequested)();
  HWND (*dialogWindow)(DialogWidgets* widgets);  // gtk_host.h's GtkHost_ functions
  DialogWidgets* (*widgetsOf)(HWND window);
  const char* saverBackend;   // kGtkSaverBackend
  const char* displayAdvice;  // kGtkDisplayAdvice
};

// What the module gives: the dialog, the boxes and the Dlg_* services of
// platform/host.h, which the program's own Dlg_* pass on.
struct GtkModule {
  int (*runConfigurationDialog)();  // the exit status
  // False when GTK cannot start (no display): the caller says the text.
  bool (*messageBox)(HWND owner, const char* text, const char* caption);
  void (*checkButton)(HWND dialog, int id, bool checked);
  bool (*isButtonChecked)(HWND dialog, int id);
  void (*trackbarSetRangeMin)(HWND dialog, int id, int minimum);
  void (*trackbarSetRangeMax)(HWND dialog, int id, int maximum);
  void (*trackbarSetPos)(HWND dialog, int id, int position);
  int (*trackbarGetPos)(HWND dialog, int id);
  void (*end)(HWND dialog, int result);
};

// The module's one exported symbol. It answers null for a program of
// another version of the tables (a module left from another build).
constexpr int kGtkModuleVersion = 1;
#define KORVELLA_GTK_MODULE_ENTRY "KorvellaGtk_Open"
extern "C" const GtkModule* KorvellaGtk_Open(int version, const GtkProgram* program);

// ---- The program's side (platform/gtk/module_loader.cpp)
// The module, loaded on the first call; null when it cannot be, which the
// first call says in one line on stderr.
const GtkModule* Gtk_LoadModule();
// The module if it is loaded already, else null; loads nothing.
const GtkModule* Gtk_LoadedModule();
// Where the module is, relative to the program's own folder: where the
// installed layout puts it, then where the build tree makes it. Fixed when
// the program is built (platform/gtk/module_paths.cpp).
extern const char* const kGtkModulePaths[2];
