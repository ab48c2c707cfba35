// OpenGL through EGL on Mesa's surfaceless platform: no display server. The
// window's pixels live in a pbuffer of its size, which renders exactly like a
// GLX window; the pixel format is an EGL config chosen the way the saver's
// platform chooses one for its request.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>

#include "platform/common/text_overlay.h"
#include "platform/headless/headless_local.h"
#include "platform/headless/png_writer.h"
#include "render/gl.h"

namespace {

constexpr int kMaxConfigs = 256;

struct ConfigTable {
  bool ready = false;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLint count = 0;
  EGLConfig configs[kMaxConfigs];
};

ConfigTable table;

EGLint Attribute(EGLConfig config, EGLint name) {
  EGLint value = 0;
  eglGetConfigAttrib(table.display, config, name, &value);
  return value;
}

EGLDisplay OpenDisplay() {
  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
  // Without this EGL hands out OpenGL ES 1.1, where glBegin does not exist.
  if (!eglBindAPI(EGL_OPENGL_API)) return EGL_NO_DISPLAY;
  return display;
}

// How far a config is from the request; lower is better, negative is unusable.
long Distance(EGLConfig config, const PixelFormatRequest& request) {
  if (!(Attribute(config, EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT)) return -1;
  if (!(Attribute(config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT)) return -1;
  if (Attribute(config, EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER) return -1;
  if (Attribute(config, EGL_SAMPLES) != 0) return -1;
  // 16 bits is 5-6-5; anything more is 8 bits a channel (10-bit configs never match).
  const bool low = request.colorBits <= 16;
  const EGLint r = Attribute(config, EGL_RED_SIZE), g = Attribute(config, EGL_GREEN_SIZE),
               b = Attribute(config, EGL_BLUE_SIZE);
  if (low ? (r != 5 || g != 6 || b != 5) : (r != 8 || g != 8 || b != 8)) return -1;
  const int depth = Attribute(config, EGL_DEPTH_SIZE);
  const int alpha = Attribute(config, EGL_ALPHA_SIZE);
  const int stencil = Attribute(config, EGL_STENCIL_SIZE);
  // Depth as close as possible, a deeper one winning a tie; then alpha and
  // stencil as asked.
  long score = std::labs(depth - request.depthBits) * 2 + (depth < request.depthBits ? 1 : 0);
  score = score * 64 + std::labs(alpha - request.alphaBits);
  score = score * 64 + std::labs(stencil - request.stencilBits);
  if (Attribute(config, EGL_CONFIG_CAVEAT) != EGL_NONE) score += 1L << 40;
  return score;
}

EGLConfig ConfigOf(int format) {
  if (!HeadlessDisplay() || format < 1 || format > table.count) return nullptr;
  return table.configs[format - 1];
}

}  // namespace

EGLDisplay HeadlessDisplay() {
  if (!table.ready) {
    table.ready = true;
    table.display = OpenDisplay();
    if (table.display != EGL_NO_DISPLAY && !eglGetConfigs(table.display, table.configs, kMaxConfigs, &table.count))
      table.count = 0;
    // The display stays open until the process ends: the saver's globals
    // delete their textures and context after main returns.
  }
  return table.display;
}

int GLimp_ChoosePixelFormat(HDC, const PixelFormatRequest* request) {
  if (!request || !request->rgba || !request->supportOpenGL || session.noPixelFormats) return 0;
  if (!HeadlessDisplay()) return 0;
  int best = 0;
  long bestScore = -1;
  for (int i = 0; i < table.count; ++i) {
    const long score = Distance(table.configs[i], *request);
    if (score >= 0 && (bestScore < 0 || score < bestScore)) {
      best = i + 1;
      bestScore = score;
    }
  }
  return best;
}

bool GLimp_SetPixelFormat(HDC dc, int format, const PixelFormatRequest*) {
  HostWindow* window = dc ? dc->window : nullptr;
  const EGLConfig config = ConfigOf(format);
  if (!window || !config) return false;
  // A window's pixel format is set once for its life.
  if (window->pixelFormat != 0) return window->pixelFormat == format;
  const EGLint attributes[] = {EGL_WIDTH, WindowWidth(*window), EGL_HEIGHT, WindowHeight(*window), EGL_NONE};
  window->surface = eglCreatePbufferSurface(table.display, config, attributes);
  if (window->surface == EGL_NO_SURFACE) return false;
  window->pixelFormat = format;
  return true;
}

HostGLContext* GLimp_CreateContext(HDC dc) {
  HostWindow* window = dc ? dc->window : nullptr;
  if (!window || window->pixelFormat == 0) return nullptr;
  const EGLConfig config = ConfigOf(window->pixelFormat);
  // No attributes: Mesa then gives the newest compatibility profile.
  const EGLContext context = eglCreateContext(table.display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) return nullptr;
  return new HostGLContext{context, config};
}

bool GLimp_MakeCurrent(HDC dc, HostGLContext* context) {
  if (!context) {
    // Nothing may be current after the display failed; then there is nothing to release.
    return !table.ready || table.display == EGL_NO_DISPLAY ||
           eglMakeCurrent(table.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  }
  HostWindow* window = dc ? dc->window : nullptr;
  if (!window || window->surface == EGL_NO_SURFACE) return false;
  return eglMakeCurrent(table.display, window->surface, window->surface, context->context);
}

void GLimp_DeleteContext(HostGLContext* context) {
  if (!context) return;
  eglDestroyContext(table.display, context->context);
  delete context;
}

void GLimp_SwapBuffers(HDC dc) {
  HostWindow* window = dc ? dc->window : nullptr;
  if (!window || window->surface == EGL_NO_SURFACE) return;
  if (session.drawText)
    DrawTextOverlay(dc, WindowWidth(*window), WindowHeight(*window));
  else
    ClearTextQueue(dc);
  if (session.finishOnSwap) glFinish();
  if (session.swapHook) session.swapHook(dc, session.swapHookUser);
  eglSwapBuffers(table.display, window->surface);
  ++session.swaps;
  session.tick += session.workMs;
}

void ReleaseWindowSurface(HostWindow& window) {
  if (window.surface == EGL_NO_SURFACE) return;
  if (eglGetCurrentSurface(EGL_DRAW) == window.surface)
    eglMakeCurrent(table.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroySurface(table.display, window.surface);
  window.surface = EGL_NO_SURFACE;
  window.pixelFormat = 0;
}

bool Headless_DescribeFormat(int format, HeadlessFormat* out) {
  const EGLConfig config = ConfigOf(format);
  if (!config || !out) return false;
  *out = HeadlessFormat{Attribute(config, EGL_RED_SIZE),   Attribute(config, EGL_GREEN_SIZE),
                        Attribute(config, EGL_BLUE_SIZE),  Attribute(config, EGL_ALPHA_SIZE),
                        Attribute(config, EGL_DEPTH_SIZE), Attribute(config, EGL_STENCIL_SIZE)};
  return true;
}

void Headless_SetNoPixelFormats(bool none) { session.noPixelFormats = none; }
void Headless_SetFinishOnSwap(bool finish) { session.finishOnSwap = finish; }
void Headless_SetDrawText(bool draw) { session.drawText = draw; }
std::uint32_t Headless_SwapCount() { return session.swaps; }

void Headless_SetSwapHook(HeadlessSwapHook hook, void* user) {
  session.swapHook = hook;
  session.swapHookUser = user;
}

HWND Headless_CreateGL(int width, int height, int colorBits) {
  HeadlessScreen screen;
  screen.width = width;
  screen.height = height;
  screen.bits = colorBits;
  HWND window = Headless_CreateWindow(screen);
  HDC dc = Win_GetDC(window);
  PixelFormatRequest request{};
  request.drawToWindow = request.supportOpenGL = request.doubleBuffer = request.rgba = true;
  request.colorBits = request.depthBits = colorBits;
  const int format = GLimp_ChoosePixelFormat(dc, &request);
  HostGLContext* context = nullptr;
  if (format && GLimp_SetPixelFormat(dc, format, &request)) context = GLimp_CreateContext(dc);
  if (!context || !GLimp_MakeCurrent(dc, context)) {
    GLimp_DeleteContext(context);
    Headless_DestroyWindow(window);
    return nullptr;
  }
  glViewport(0, 0, width, height);
  window->testContext = context;
  return window;
}

void Headless_DestroyGL(HWND window) {
  if (!window) return;
  GLimp_MakeCurrent(nullptr, nullptr);
  GLimp_DeleteContext(window->testContext);
  window->testContext = nullptr;
  Headless_DestroyWindow(window);
}

void Headless_ReadPixels(int x, int y, int width, int height, std::uint8_t* rgb) {
  ReadBackBuffer(x, y, width, height, rgb);
}

std::uint32_t Headless_ReadPixel(HWND window, int x, int y) {
  std::uint8_t p[3] = {};
  ReadBackBuffer(x, WindowHeight(*window) - 1 - y, 1, 1, p);
  return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
}
