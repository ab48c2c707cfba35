// The keyboard and pointer of a mutter or gnome-shell session for the
// tests, through the RemoteDesktop D-Bus API on the session bus:
// input_commands.h's commands once its devices exist (escape: Escape until
// gnome-shell has left the Overview it starts in; place puts the pointer by
// relative moves from the top left corner, as a session without a screen
// cast has no absolute motion). The session lives as long as this process
// holds its bus connection. With --gnome-shell it first waits for the shell
// to have started.
#include <gio/gio.h>
#include <linux/input-event-codes.h>

#include "input_commands.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSession = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr int kCallMs = 10000;
// Each wait below is bounded by the clock, not by a count of tries: a call
// on a busy machine may itself take seconds. Together they stay well inside
// the harness's wait for "ready" (wayland_harness.cpp), so a start that
// fails says where it stopped.
constexpr gint64 kShellStartUs = 100 * G_USEC_PER_SEC;
constexpr gint64 kOverviewUs = 30 * G_USEC_PER_SEC;
constexpr gint64 kSessionUs = 30 * G_USEC_PER_SEC;

bool Before(gint64 deadline) { return g_get_monotonic_time() < deadline; }

GDBusConnection* bus = nullptr;
const char* sessionPath = nullptr;

bool Call(const char* path, const char* interface, const char* method, GVariant* args, GVariant** reply = nullptr) {
  GError* error = nullptr;
  GVariant* result = g_dbus_connection_call_sync(bus, kService, path, interface, method, args, nullptr,
                                                 G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr, &error);
  if (!result) {
    std::fprintf(stderr, "remote_desktop_input: %s: %s\n", method, error->message);
    g_error_free(error);
    return false;
  }
  if (reply)
    *reply = result;
  else
    g_variant_unref(result);
  return true;
}

bool Move(double dx, double dy) {
  return Call(sessionPath, kSession, "NotifyPointerMotionRelative", g_variant_new("(dd)", dx, dy));
}

bool Button(bool down) {
  return Call(sessionPath, kSession, "NotifyPointerButton", g_variant_new("(ib)", BTN_LEFT, down));
}

bool Key(unsigned code, bool down) {
  return Call(sessionPath, kSession, "NotifyKeyboardKeycode", g_variant_new("(ub)", code, down));
}

// Whether gnome-shell shows its Overview: 1 yes, 0 no, -1 it cannot say
// yet (its D-Bus side is not up).
int OverviewActive() {
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.gnome.Shell", "/org/gnome/Shell", "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", "org.gnome.Shell", "OverviewActive"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
      kCallMs, nullptr, nullptr);
  if (!reply) return -1;
  GVariant* value = nullptr;
  g_variant_get(reply, "(v)", &value);
  const int active = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) ? g_variant_get_boolean(value) : -1;
  g_variant_unref(value);
  g_variant_unref(reply);
  return active;
}

// gnome-shell has started once it shows the Overview, as its start-up
// animation ends. A remote desktop session begun before that could stop
// the shell's start on a busy machine.
bool WaitForShell() {
  int last = -1;
  for (const gint64 deadline = g_get_monotonic_time() + kShellStartUs; Before(deadline);) {
    if ((last = OverviewActive()) == 1) return true;
    g_usleep(250000);
  }
  std::fprintf(stderr, "remote_desktop_input: gnome-shell never showed its Overview in %d s (%s)\n",
               static_cast<int>(kShellStartUs / G_USEC_PER_SEC),
               last == 0 ? "it answers that it is not shown" : "its D-Bus side does not answer");
  return false;
}

bool LeaveOverview() {
  for (const gint64 deadline = g_get_monotonic_time() + kOverviewUs; Before(deadline);) {
    if (OverviewActive() == 0) return true;
    if (!Key(KEY_ESC, true) || !Key(KEY_ESC, false)) return false;
    g_usleep(250000);
  }
  std::fputs("remote_desktop_input: the Overview stays\n", stderr);
  return false;
}

// The service is there once the compositor has started its D-Bus side
// (gnome-shell on a busy machine: many seconds).
bool StartSession() {
  for (const gint64 deadline = g_get_monotonic_time() + kSessionUs; Before(deadline);) {
    GVariant* reply = nullptr;
    GError* error = nullptr;
    reply = g_dbus_connection_call_sync(bus, kService, "/org/gnome/Mutter/RemoteDesktop",
                                        "org.gnome.Mutter.RemoteDesktop", "CreateSession", nullptr,
                                        G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr, &error);
    if (reply) {
      g_variant_get(reply, "(o)", &sessionPath);
      g_variant_unref(reply);
      return Call(sessionPath, kSession, "Start", nullptr);
    }
    g_error_free(error);
    g_usleep(50000);
  }
  std::fputs("remote_desktop_input: no RemoteDesktop service on the session bus\n", stderr);
  return false;
}

bool Place(int x, int y, int, int) { return Move(-100000, -100000) && Move(x, y); }
bool MoveBy(int dx, int dy) { return Move(dx, dy); }
bool Click() { return Button(true) && Button(false); }
bool TapX() { return Key(KEY_X, true) && Key(KEY_X, false); }
// Each call returns once the compositor has the event.
bool Done() { return true; }

}  // namespace

int main(int argc, char** argv) {
  const bool shell = argc > 1 && std::strcmp(argv[1], "--gnome-shell") == 0;
  GError* error = nullptr;
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::fprintf(stderr, "remote_desktop_input: no session bus: %s\n", error->message);
    return 1;
  }
  // The devices appear on their first use: a shift tap and a move make
  // both, so that no test's first key or move is lost.
  if ((shell && !WaitForShell()) || !StartSession() || !Key(KEY_LEFTSHIFT, true) || !Key(KEY_LEFTSHIFT, false) ||
      !Move(1, 1))
    return 1;
  const InputDevice device = {Place, MoveBy, Click, TapX, LeaveOverview, Done, nullptr, nullptr};
  const int status = ServeInputCommands("remote_desktop_input", device);
  if (status != 0) return status;
  Call(sessionPath, kSession, "Stop", nullptr);
  return 0;
}
