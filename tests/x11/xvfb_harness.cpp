#include "xvfb_harness.h"

#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>

namespace {

// Xlib's default handler ends the process on a protocol error; with this one, a window that
// vanishes during a call just makes that call fail.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool XvfbServer::Start(const std::vector<std::string>& extraArgs) {
  // Xvfb writes its display's number to stdout, a pipe here.
  std::vector<std::string> args = {XVFB_BINARY, "-displayfd", "1",   "-screen", "0",
                                   screen,      "-nolisten",  "tcp", "-noreset"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  ChildSetup setup;
  setup.environment = CurrentEnvironment();
  setup.pipes = true;
  if (!process.Start(args, setup)) return false;
  const std::string number = process.ReadLine(60000);  // a loaded machine starts servers slowly
  if (number.empty()) return false;
  name = ":" + number;
  PollUntil([&] { return (display = XOpenDisplay(name.c_str())) != nullptr; }, 30000);
  if (display) XSetErrorHandler(IgnoreErrors);
  return display != nullptr;
}

void XvfbServer::Stop() {
  if (display) XCloseDisplay(display);
  display = nullptr;
  process.Signal(SIGTERM);
  process.WaitExit(10000);
  process.Reset();  // kills it when it is still there
}

Screenshot XvfbServer::Grab(Window window) const {
  Screenshot shot;
  if (!window) window = DefaultRootWindow(display);
  XWindowAttributes attributes;
  // XGetImage fails with a protocol error on a window that is not viewable, so such windows give
  // the empty screenshot here.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return shot;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.rgb[static_cast<std::size_t>(y) * shot.width + x] = XGetPixel(image, x, y) & 0xffffff;
  XDestroyImage(image);
  return shot;
}

Window XvfbServer::MakeWindow(int x, int y, int width, int height, unsigned long background, int border) const {
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, border, 0, background);
  XMapWindow(display, window);
  // Waits until the server has handled the requests, so the window exists for other clients on
  // return.
  XSync(display, False);
  return window;
}

std::vector<Window> XvfbServer::TopLevels() const {
  std::vector<Window> result;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}

Window XvfbServer::FindByName(const std::string& wanted) const {
  for (Window w : TopLevels()) {
    char* title = nullptr;
    XWindowAttributes attributes;
    bool match = XFetchName(display, w, &title) && title && wanted == title;
    if (title) XFree(title);
    // The list runs bottom to top, so the lowest viewable window wins when several share the
    // title.
    if (match && XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable) return w;
  }
  return 0;
}

void XvfbServer::CloseBox(Window window) const {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

bool XvfbServer::KeyboardGrabbedElsewhere() const {
  // The only way to ask is to try: a successful grab is released at once, and the sync makes sure
  // the server has done so before returning.
  int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
  XSync(display, False);
  return result == AlreadyGrabbed;
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::string& display,
                         const std::map<std::string, std::string>& environment) {
  ChildSetup setup;
  setup.environment = CurrentEnvironment();
  std::map<std::string, std::string>& env = setup.environment;
  env["DISPLAY"] = display;
  // The saver's own inputs only: no daemon window, no Wayland, no
  // accessibility bus complaining on stderr.
  env.erase("XSCREENSAVER_WINDOW");
  env.erase("WAYLAND_DISPLAY");
  env["NO_AT_BRIDGE"] = "1";
  env["GDK_BACKEND"] = "x11";
  for (const auto& [key, value] : environment) {
    if (value.empty())
      env.erase(key);
    else
      env[key] = value;
  }
  return Subprocess::Start(args, setup);
}

bool Xdotool(const std::string& display, const std::vector<std::string>& args) {
  ChildProcess tool;
  std::vector<std::string> all = {XDOTOOL_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  if (!tool.Start(all, display)) return false;
  if (!tool.WaitExit(60000)) return false;
  return WIFEXITED(tool.status) && WEXITSTATUS(tool.status) == 0;
}

std::string Korvella() { return KORVELLA_BINARY; }

// The server must be up before Launch, which passes on its display name. Members are destroyed in
// reverse order: the program is killed first, then the folder is removed, then the server stops.
void KorvellaTest::SetUp() {
  ASSERT_TRUE(x.Start(ServerArgs())) << "Xvfb did not start";
  ASSERT_FALSE(config.path.empty());
  setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
}

bool KorvellaTest::Launch(const std::vector<std::string>& args, std::map<std::string, std::string> environment) {
  // Set after the caller's values, so a test cannot redirect the program away from the temporary
  // folder.
  environment["XDG_CONFIG_HOME"] = config.path;
  std::vector<std::string> all = {Korvella()};
  all.insert(all.end(), args.begin(), args.end());
  return korvella.Start(all, x.name, environment);
}
