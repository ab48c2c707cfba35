// Message boxes through GTK 3, which is started only when one is needed.
#include <gtk/gtk.h>

#include "platform/gtk/module/gtk_module_local.h"

namespace {

int gtkState = 0;  // 0 not tried, 1 running, -1 failed

struct BoxRun {
  GtkWidget* box;
  bool done;
};

void OnResponse(GtkDialog*, int, gpointer data) { static_cast<BoxRun*>(data)->done = true; }

// A box must not outlive a stop signal: nobody can answer it then.
gboolean CheckStop(gpointer data) {
  BoxRun* run = static_cast<BoxRun*>(data);
  if (program->stopRequested()) run->done = true;
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool Gtk_Start(bool saverRun) {
  if (gtkState == 0) {
    if (saverRun) {
      // The saver's own conversions stay in the C locale, and its boxes go
      // to the X display it draws on.
      gtk_disable_setlocale();
      gdk_set_allowed_backends(program->saverBackend);
    }
    gtkState = gtk_init_check(nullptr, nullptr) ? 1 : -1;
  }
  return gtkState == 1;
}

bool Gtk_MessageBox(HWND owner, const char* text, const char* caption) {
  bool saverRun = program->widgetsOf(owner) == nullptr;
  if (!Gtk_Start(saverRun)) return false;
  GtkWindow* parent = Gtk_DialogWindow(owner);
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s", text);
  gtk_window_set_title(GTK_WINDOW(box), caption);
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  BoxRun run = {box, false};
  g_signal_connect(box, "response", G_CALLBACK(OnResponse), &run);
  guint timer = g_timeout_add(50, CheckStop, &run);
  gtk_widget_show_all(box);
  while (!run.done) gtk_main_iteration();
  g_source_remove(timer);
  gtk_widget_destroy(box);
  while (gtk_events_pending()) gtk_main_iteration();
  return true;
}
