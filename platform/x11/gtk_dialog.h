// The configuration dialog built with GTK 3 from the dialog description.
#pragma once

#include <gtk/gtk.h>

#include "platform/host.h"

// The dialog's GTK window when `window` is the dialog, otherwise null.
GtkWindow* DialogGtkWindow(HWND window);
