// Pixel formats, contexts and buffer swaps through GLX.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

#include "platform/common/text_overlay.h"
#include "platform/posix/format_choice.h"
#include "platform/x11/x11_local.h"

struct HostGLContext {
  GLXContext context = nullptr;
  GLXFBConfig config = nullptr;
};

namespace {

// Every double-buffered-capable RGBA window configuration of the screen, in
// the server's order; pixel format n is entry n - 1.
struct FormatList {
  int screen = -1;
  std::vector<GLXFBConfig> configs;
  std::vector<FormatInfo> infos;
  std::vector<VisualID> visuals;
};

FormatList formats;
HostGLContext* current = nullptr;
bool swapIntervalDone = false;

int Attribute(GLXFBConfig config, int name) {
  int value = 0;
  glXGetFBConfigAttrib(host.display, config, name, &value);
  return value;
}

void LoadFormats(int screen) {
  if (formats.screen == screen) return;
  formats = FormatList();
  formats.screen = screen;
  Display* d = host.display;
  int major = 0, minor = 0;
  if (host.glxErrorBase < 0 || !glXQueryVersion(d, &major, &minor) || (major == 1 && minor < 3)) return;
  // Only what every candidate must have; the rest is chosen by hand, since
  // the server's own sorting prefers the deepest buffers.
  const int wanted[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(d, screen, wanted, &count);
  for (int i = 0; configs && i < count; ++i) {
    XVisualInfo* visual = glXGetVisualFromFBConfig(d, configs[i]);
    if (!visual) continue;
    FormatInfo info = {};
    info.redBits = Attribute(configs[i], GLX_RED_SIZE);
    info.greenBits = Attribute(configs[i], GLX_GREEN_SIZE);
    info.blueBits = Attribute(configs[i], GLX_BLUE_SIZE);
    info.alphaBits = Attribute(configs[i], GLX_ALPHA_SIZE);
    info.bufferBits = Attribute(configs[i], GLX_BUFFER_SIZE);
    info.depthBits = Attribute(configs[i], GLX_DEPTH_SIZE);
    info.stencilBits = Attribute(configs[i], GLX_STENCIL_SIZE);
    info.accumBits = Attribute(configs[i], GLX_ACCUM_RED_SIZE) + Attribute(configs[i], GLX_ACCUM_GREEN_SIZE) +
                     Attribute(configs[i], GLX_ACCUM_BLUE_SIZE) + Attribute(configs[i], GLX_ACCUM_ALPHA_SIZE);
    info.auxBuffers = Attribute(configs[i], GLX_AUX_BUFFERS);
    info.samples = Attribute(configs[i], GLX_SAMPLES);
    info.doubleBuffer = Attribute(configs[i], GLX_DOUBLEBUFFER) != 0;
    info.rgba = (Attribute(configs[i], GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
    info.window = (visual->c_class == TrueColor || visual->c_class == DirectColor);
    int caveat = Attribute(configs[i], GLX_CONFIG_CAVEAT);
    info.slow = caveat == GLX_SLOW_CONFIG || caveat == GLX_NON_CONFORMANT_CONFIG;
    info.screenDepth = visual->depth == DefaultDepth(d, screen);
    info.trueColor = visual->c_class == TrueColor;
    formats.configs.push_back(configs[i]);
    formats.infos.push_back(info);
    formats.visuals.push_back(visual->visualid);
    XFree(visual);
  }
  if (configs) XFree(configs);
}

bool HasExtension(const char* list, const char* name) {
  std::size_t length = std::strlen(name);
  for (const char* p = list; p && (p = std::strstr(p, name)); p += length)
    if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  return false;
}

// No waiting for the vertical blank: the saver paces its own frames. Only
// the MESA and EXT forms are asked for; the SGI one fails on servers that
// do not track the current drawable (GLXBadContextTag under Xvfb).
void AskSwapIntervalZero(Window drawable, int screen) {
  if (swapIntervalDone) return;
  swapIntervalDone = true;
  Display* d = host.display;
  const char* extensions = glXQueryExtensionsString(d, screen);
  BeginErrorTrap();
  if (HasExtension(extensions, "GLX_MESA_swap_control")) {
    using SwapIntervalMESA = int (*)(unsigned);
    auto set = reinterpret_cast<SwapIntervalMESA>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    if (set) set(0);
  } else if (HasExtension(extensions, "GLX_EXT_swap_control")) {
    using SwapIntervalEXT = void (*)(Display*, GLXDrawable, int);
    auto set = reinterpret_cast<SwapIntervalEXT>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    if (set) set(d, drawable, 0);
  }
  EndErrorTrap();  // refused or failed: frames then wait for the blank, no more
}

}  // namespace

int GLimp_ChoosePixelFormat(HDC dc, const PixelFormatRequest* request) {
  HostWindow* w = WindowOfDC(dc);
  if (!w || !request || !host.display) return 0;
  LoadFormats(w->screen);
  int count = static_cast<int>(formats.infos.size());
  if (count == 0) return 0;
  // A window we did not make keeps its own visual when GL can draw with it:
  // the daemon chose it for its screen.
  if (w->role == WindowRole::Foreign || w->role == WindowRole::Preview) {
    VisualID own = XVisualIDFromVisual(w->visual);
    std::vector<FormatInfo> same(formats.infos);
    for (int i = 0; i < count; ++i)
      if (formats.visuals[i] != own) same[i].window = false;
    int choice = ChooseFormat(same.data(), count, *request);
    if (choice) return choice;
  }
  return ChooseFormat(formats.infos.data(), count, *request);
}

bool GLimp_SetPixelFormat(HDC dc, int format, const PixelFormatRequest*) {
  HostWindow* w = WindowOfDC(dc);
  if (!w || w->shared.destroyed || format < 1 || format > static_cast<int>(formats.configs.size())) return false;
  if (w->pixelFormat) return w->pixelFormat == format;  // a window's format is set once
  XVisualInfo* visual = glXGetVisualFromFBConfig(host.display, formats.configs[format - 1]);
  if (!visual) return false;
  bool ok = UseGLVisual(w, visual->visual, visual->depth);
  XFree(visual);
  if (ok) w->pixelFormat = format;
  return ok;
}

HostGLContext* GLimp_CreateContext(HDC dc) {
  HostWindow* w = WindowOfDC(dc);
  if (!w || !w->pixelFormat) return nullptr;
  GLXFBConfig config = formats.configs[w->pixelFormat - 1];
  BeginErrorTrap();
  GLXContext context = glXCreateNewContext(host.display, config, GLX_RGBA_TYPE, nullptr, True);
  if (EndErrorTrap() != 0 && context) {
    glXDestroyContext(host.display, context);
    context = nullptr;
  }
  if (!context) return nullptr;
  HostGLContext* result = new HostGLContext;
  result->context = context;
  result->config = config;
  return result;
}

bool GLimp_MakeCurrent(HDC dc, HostGLContext* context) {
  Display* d = host.display;
  if (!d) return false;
  if (!context) {
    BeginErrorTrap();
    glXMakeCurrent(d, None, nullptr);
    EndErrorTrap();
    current = nullptr;
    return true;
  }
  HostWindow* w = WindowOfDC(dc);
  if (!w || w->shared.destroyed || !w->pixelFormat) return false;
  Window drawable = DrawTarget(*w);
  if (!glXMakeCurrent(d, drawable, context->context)) return false;
  current = context;
  AskSwapIntervalZero(drawable, w->screen);
  return true;
}

void GLimp_DeleteContext(HostGLContext* context) {
  if (!context) return;
  if (host.display) {
    BeginErrorTrap();
    if (current == context) {
      glXMakeCurrent(host.display, None, nullptr);
      current = nullptr;
    }
    glXDestroyContext(host.display, context->context);
    EndErrorTrap();
  }
  delete context;
}

void GLimp_SwapBuffers(HDC dc) {
  HostWindow* w = WindowOfDC(dc);
  // After a stop signal nothing more reaches the screen: the daemon is about
  // to destroy the window.
  if (!w || w->shared.destroyed || StopRequested() || !current) {
    if (dc) ClearTextQueue(dc);  // nothing to draw it on: the next frame queues afresh
    return;
  }
  DrawTextOverlay(dc, w->width, w->height);
  glXSwapBuffers(host.display, DrawTarget(*w));
}
