// --idle on GNOME, whose compositor offers no idle protocol to clients but
// says on the session bus when the user has been idle: an idle watch of the
// timeout on org.gnome.Mutter.IdleMonitor, and a user-active watch, added
// each time the idle one fires, for the activity that ends the idleness.
// GDBus (GIO; no GTK) delivers the bus's messages through GLib's
// main context, whose descriptors are polled with the compositor's.
#include <gio/gio.h>

#include <algorithm>
#include <cstdio>

#include "platform/wayland/wayland_local.h"

namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
constexpr int kCallMs = 5000;

GDBusConnection* bus = nullptr;
bool* idleFlag = nullptr;
guint idleWatch = 0, activeWatch = 0;

// Adds a watch; 0 when the call fails.
guint AddWatch(const char* method, GVariant* args) {
  GVariant* reply = g_dbus_connection_call_sync(bus, kService, kPath, kInterface, method, args, G_VARIANT_TYPE("(u)"),
                                                G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr, nullptr);
  if (!reply) return 0;
  guint id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  return id;
}

void OnWatchFired(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                  gpointer) {
  guint id = 0;
  g_variant_get(parameters, "(u)", &id);
  if (id == idleWatch) {
    *idleFlag = true;
    // A user-active watch fires once and goes by itself.
    if (!activeWatch) activeWatch = AddWatch("AddUserActiveWatch", nullptr);
  } else if (id == activeWatch) {
    activeWatch = 0;
    *idleFlag = false;
  }
}

void OnBusClosed(GDBusConnection*, gboolean, GError*, gpointer) {
  Fail("lost the session bus that says when the seat is idle");
}

}  // namespace

bool WatchGnomeIdle(std::uint32_t timeoutMs, bool* idle) {
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  idleFlag = idle;
  // Subscribed before the watch exists, so that no firing is missed.
  g_dbus_connection_signal_subscribe(bus, kService, kInterface, "WatchFired", kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                     OnWatchFired, nullptr, nullptr);
  idleWatch = AddWatch("AddIdleWatch", g_variant_new("(t)", static_cast<guint64>(timeoutMs)));
  if (!idleWatch) {
    g_object_unref(bus);
    bus = nullptr;
    return false;
  }
  // The bus going away must end the wait, not the process.
  g_dbus_connection_set_exit_on_close(bus, FALSE);
  g_signal_connect(bus, "closed", G_CALLBACK(OnBusClosed), nullptr);
  return true;
}

bool WatchingGnomeIdle() { return bus != nullptr; }

void WaitForWorkAndBus(int timeoutMs) {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) {
    WaitForWork(timeoutMs);
    return;
  }
  gint priority = 0, contextTimeout = -1;
  g_main_context_prepare(context, &priority);
  // GPollFD is laid out as pollfd on every POSIX system GLib runs on.
  static_assert(sizeof(GPollFD) == sizeof(pollfd), "GPollFD is not a pollfd");
  GPollFD fds[kMaxOtherFds];
  const int count = std::min(g_main_context_query(context, priority, &contextTimeout, fds, kMaxOtherFds), kMaxOtherFds);
  int timeout = timeoutMs;
  if (contextTimeout >= 0 && (timeout < 0 || contextTimeout < timeout)) timeout = contextTimeout;
  WaitForWork(timeout, reinterpret_cast<pollfd*>(fds), count);
  if (g_main_context_check(context, priority, fds, count)) g_main_context_dispatch(context);
  g_main_context_release(context);
}
