// Pixel formats, the context and buffer swaps through EGL on the saver's
// wl_egl_window. The candidates are the display's window configurations,
// chosen by the same closest-match rule as the X11 host's visuals.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <vector>

#include "platform/common/text_overlay.h"
#include "platform/posix/format_choice.h"
#include "platform/wayland/wayland_local.h"

struct HostGLContext {
  EGLContext context = EGL_NO_CONTEXT;
  EGLConfig config = nullptr;
};

namespace {

constexpr int kMaxConfigs = 256;

struct FormatList {
  bool loaded = false;
  EGLDisplay display = EGL_NO_DISPLAY;
  std::vector<EGLConfig> configs;  // pixel format n is entry n - 1
  std::vector<FormatInfo> infos;
};

FormatList formats;
HostGLContext* current = nullptr;
bool swapIntervalDone = false;

EGLint Attribute(EGLConfig config, EGLint name) {
  EGLint value = 0;
  eglGetConfigAttrib(formats.display, config, name, &value);
  return value;
}

EGLDisplay OpenDisplay() {
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, host.display, nullptr);
  if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
  // Without this EGL hands out OpenGL ES, where glBegin does not exist.
  if (!eglBindAPI(EGL_OPENGL_API)) return EGL_NO_DISPLAY;
  return display;
}

void LoadFormats() {
  if (formats.loaded) return;
  formats.loaded = true;
  formats.display = OpenDisplay();
  if (formats.display == EGL_NO_DISPLAY) return;
  EGLConfig configs[kMaxConfigs];
  EGLint count = 0;
  if (!eglGetConfigs(formats.display, configs, kMaxConfigs, &count)) return;
  for (EGLint i = 0; i < count; ++i) {
    EGLConfig c = configs[i];
    if (!(Attribute(c, EGL_SURFACE_TYPE) & EGL_WINDOW_BIT)) continue;
    if (!(Attribute(c, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)) continue;
    if (Attribute(c, EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER) continue;
    FormatInfo info = {};
    info.redBits = Attribute(c, EGL_RED_SIZE);
    info.greenBits = Attribute(c, EGL_GREEN_SIZE);
    info.blueBits = Attribute(c, EGL_BLUE_SIZE);
    info.alphaBits = Attribute(c, EGL_ALPHA_SIZE);
    info.bufferBits = Attribute(c, EGL_BUFFER_SIZE);
    info.depthBits = Attribute(c, EGL_DEPTH_SIZE);
    info.stencilBits = Attribute(c, EGL_STENCIL_SIZE);
    info.samples = Attribute(c, EGL_SAMPLES);
    info.doubleBuffer = true;  // an EGL window surface always has a back buffer
    info.rgba = true;
    info.window = true;
    info.slow = Attribute(c, EGL_CONFIG_CAVEAT) != EGL_NONE;
    // A buffer with alpha is blended by the compositor: the saver's clear
    // would let the desktop show through. The opaque ones are what the
    // screen itself is, as a visual of the screen's depth is on X.
    info.screenDepth = info.alphaBits == 0;
    info.trueColor = true;
    formats.configs.push_back(c);
    formats.infos.push_back(info);
  }
}

EGLConfig ConfigOf(int format) {
  if (format < 1 || format > static_cast<int>(formats.configs.size())) return nullptr;
  return formats.configs[format - 1];
}

HostWindow* WindowOfDC(HDC dc) {
  HostWindow* w = host.saverWindow;
  return (w && dc && w->shared.dc == dc) ? w : nullptr;
}

}  // namespace

int GLimp_ChoosePixelFormat(HDC dc, const PixelFormatRequest* request) {
  if (!WindowOfDC(dc) || !request || !host.display) return 0;
  LoadFormats();
  return ChooseFormat(formats.infos.data(), static_cast<int>(formats.infos.size()), *request);
}

bool GLimp_SetPixelFormat(HDC dc, int format, const PixelFormatRequest*) {
  HostWindow* w = WindowOfDC(dc);
  const EGLConfig config = ConfigOf(format);
  if (!w || w->shared.destroyed || !config || !w->eglWindow) return false;
  if (w->pixelFormat) return w->pixelFormat == format;  // a window's format is set once
  w->eglSurface = eglCreateWindowSurface(formats.display, config, reinterpret_cast<EGLNativeWindowType>(w->eglWindow),
                                         nullptr);
  if (w->eglSurface == EGL_NO_SURFACE) return false;
  w->pixelFormat = format;
  return true;
}

HostGLContext* GLimp_CreateContext(HDC dc) {
  HostWindow* w = WindowOfDC(dc);
  if (!w || !w->pixelFormat) return nullptr;
  const EGLConfig config = ConfigOf(w->pixelFormat);
  // No attributes: Mesa then gives the newest compatibility profile.
  const EGLContext context = eglCreateContext(formats.display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) return nullptr;
  return new HostGLContext{context, config};
}

bool GLimp_MakeCurrent(HDC dc, HostGLContext* context) {
  if (!context) {
    current = nullptr;
    return formats.display == EGL_NO_DISPLAY ||
           eglMakeCurrent(formats.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  HostWindow* w = WindowOfDC(dc);
  if (!w || w->shared.destroyed || w->eglSurface == EGL_NO_SURFACE) return false;
  if (!eglMakeCurrent(formats.display, w->eglSurface, w->eglSurface, context->context)) return false;
  current = context;
  // No waiting inside the swap: the message loop waits for the frame
  // callback the last swap asked for, with input and signals handled.
  if (!swapIntervalDone) {
    swapIntervalDone = true;
    eglSwapInterval(formats.display, 0);
  }
  return true;
}

void GLimp_DeleteContext(HostGLContext* context) {
  if (!context) return;
  if (current == context) GLimp_MakeCurrent(nullptr, nullptr);
  eglDestroyContext(formats.display, context->context);
  delete context;
}

void GLimp_SwapBuffers(HDC dc) {
  HostWindow* w = WindowOfDC(dc);
  // After a stop signal or a lost surface nothing more reaches the screen.
  if (!w || w->shared.destroyed || StopRequested() || !current || w->eglSurface == EGL_NO_SURFACE) {
    if (dc) ClearTextQueue(dc);  // nothing to draw it on: the next frame queues afresh
    return;
  }
  DrawTextOverlay(dc, w->width, w->height);
  AskForFrameCallback(w);
  eglSwapBuffers(formats.display, w->eglSurface);
}

const char* const kEglCannotDraw =
    "EGL cannot draw desktop OpenGL in a window on this compositor (no EGL driver, or no window configuration with "
    "OpenGL)";

bool EglCanDraw() {
  LoadFormats();
  return !formats.configs.empty();
}

void ReleaseEglSurface(HostWindow* w) {
  if (w->eglSurface != EGL_NO_SURFACE) {
    if (eglGetCurrentSurface(EGL_DRAW) == w->eglSurface) {
      eglMakeCurrent(formats.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      current = nullptr;
    }
    eglDestroySurface(formats.display, w->eglSurface);
    w->eglSurface = EGL_NO_SURFACE;
  }
  if (w->eglWindow) wl_egl_window_destroy(w->eglWindow);
  w->eglWindow = nullptr;
}
