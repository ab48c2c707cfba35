// Where the program finds its GTK module, relative to its own folder. Built
// into each program on its own, since each is installed in a folder of its
// own: korvella_gtk_module_paths (platform/gtk/CMakeLists.txt) sets the paths.
#include "platform/gtk/gtk_module.h"

const char* const kGtkModulePaths[2] = {KORVELLA_GTK_MODULE_INSTALLED, KORVELLA_GTK_MODULE_BUILT};
