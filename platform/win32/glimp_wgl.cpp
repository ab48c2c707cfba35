// The pixel format, the WGL context and the swap of host.h.

#include "render/gl.h"
#include "platform/common/text_overlay.h"
#include "platform/win32/win32_local.h"

namespace {

PIXELFORMATDESCRIPTOR Descriptor(const PixelFormatRequest& request) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = (request.drawToWindow ? PFD_DRAW_TO_WINDOW : 0) | (request.supportOpenGL ? PFD_SUPPORT_OPENGL : 0) |
                (request.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
  pfd.iPixelType = request.rgba ? PFD_TYPE_RGBA : PFD_TYPE_COLORINDEX;
  pfd.cColorBits = static_cast<BYTE>(request.colorBits);
  pfd.cDepthBits = static_cast<BYTE>(request.depthBits);
  pfd.cAlphaBits = static_cast<BYTE>(request.alphaBits);
  pfd.cAccumBits = static_cast<BYTE>(request.accumBits);
  pfd.cStencilBits = static_cast<BYTE>(request.stencilBits);
  pfd.cAuxBuffers = static_cast<BYTE>(request.auxBuffers);
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

}  // namespace

int GLimp_ChoosePixelFormat(HDC dc, const PixelFormatRequest* request) {
  // Format indices start at 1, so 0 is also what ChoosePixelFormat returns on failure.
  if (!request) return 0;
  const PIXELFORMATDESCRIPTOR pfd = Descriptor(*request);
  return ChoosePixelFormat(dc, &pfd);
}

bool GLimp_SetPixelFormat(HDC dc, int format, const PixelFormatRequest* request) {
  if (!request) return false;
  // The index in format decides what is set; GDI uses the descriptor only for metafile records. A
  // window's format can be set only once.
  const PIXELFORMATDESCRIPTOR pfd = Descriptor(*request);
  return SetPixelFormat(dc, format, &pfd) != FALSE;
}

HostGLContext* GLimp_CreateContext(HDC dc) { return wglCreateContext(dc); }

bool GLimp_MakeCurrent(HDC dc, HostGLContext* context) {
  // A null context releases the thread's current one, and no dc is needed for that.
  return wglMakeCurrent(context ? dc : nullptr, context) != FALSE;
}

void GLimp_DeleteContext(HostGLContext* context) {
  if (context) wglDeleteContext(context);
}

void GLimp_SwapBuffers(HDC dc) {
  RECT client{};
  const HWND window = WindowFromDC(dc);
  // The overlay needs a current context and the client size. Otherwise the queued text is dropped,
  // so it can't pile up for a later frame.
  if (window && GetClientRect(window, &client) && wglGetCurrentContext())
    DrawTextOverlay(dc, client.right, client.bottom);
  else
    ClearTextQueue(dc);
  // Last, so that the overlay's text is in the back buffer when it is shown.
  SwapBuffers(dc);
}
