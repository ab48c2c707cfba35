// Message boxes: shown by the GTK module (gtk_module.h), loaded for the
// first box. Without the module, or without a display for GTK, the text
// goes to stderr, where the daemon that started a saver run keeps it.
#include <errno.h>

#include <cstdio>

#include "platform/gtk/gtk_host.h"
#include "platform/gtk/gtk_module.h"
#include "platform/posix/printable.h"

void Sys_MessageBox(HWND owner, const char* text, const char* caption) {
  if (!text) text = "";
  if (!caption) caption = "";
  const GtkModule* gtk = Gtk_LoadModule();
  if (gtk && gtk->messageBox(owner, text, caption)) return;
  std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, Printable(caption).c_str(),
               Printable(text).c_str());
}
