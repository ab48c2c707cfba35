#include "render/renderer.h"

#include "render/draw_switches.h"
#include "render/gl.h"

namespace {

// Double-buffered RGBA with a depth buffer as deep as the colour; no alpha,
// accumulation, stencil or auxiliary buffers.
PixelFormatRequest MakeRequest(int colorBits) {
  PixelFormatRequest request{};
  request.drawToWindow = true;
  request.supportOpenGL = true;
  request.doubleBuffer = true;
  request.rgba = true;
  request.colorBits = colorBits;
  request.depthBits = colorBits;
  return request;
}

// A failure is reported and start-up goes on: the context may still work.
void SetUpPixelFormat(Renderer& renderer) {
  if (!renderer.formatRequested) {
    renderer.request = MakeRequest(renderer.context.colorBits);
    renderer.formatRequested = true;
  }
  HDC dc = renderer.context.dc;
  const int format = GLimp_ChoosePixelFormat(dc, &renderer.request);
  if (format == 0) {
    Sys_MessageBox(nullptr, "ChoosePixelFormat sippai", "ERROR");
    return;
  }
  if (!GLimp_SetPixelFormat(dc, format, &renderer.request)) Sys_MessageBox(nullptr, "SetPixelFormat sippai", "ERROR");
}

void SetInitialState() {
  glShadeModel(GL_SMOOTH);
  // Less-or-equal lets a surface drawn again at the same depth show over the earlier one.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  // Pixel rows are read as tightly packed, without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Wrap and filter settings belong to the bound texture object, here GL's default one;
  // BindTexture sets them again for each texture it makes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Clear and fog colours hold until the first BeginFrame, which replaces both with the
  // background.
  glClearColor(0.3f, 0.0f, 0.8f, 1.0f);
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  const GLfloat fogColour[4] = {0.3f, 0.0f, 0.8f, 1.0f};
  glFogfv(GL_FOG_COLOR, fogColour);
  // Linear fog leaves (200 - distance) / 180 of a fragment's own colour: all of it up to 20, half
  // at 110, none from 200 on. The far plane at 400 thus cuts only what is already fully fogged.
  glFogf(GL_FOG_START, 20.0f);
  glFogf(GL_FOG_END, 200.0f);
}

// A fixed 4:3 frustum whatever the window's shape. The side values are the
// float constants widened, not the exact decimals.
void SetProjection(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(static_cast<double>(-0.4f), static_cast<double>(0.4f), static_cast<double>(-0.3f),
            static_cast<double>(0.3f), 1.0, 400.0);
  // Back to modelview, or later transforms would change the projection.
  glMatrixMode(GL_MODELVIEW);
  glViewport(0, 0, width, height);
}

// Lets 8 and 9 through, since the table has room for them; the callers then turn them away because
// those slots are never in use.
bool ValidSlot(int index) { return index >= 0 && index < kLightSlots; }

}  // namespace

int Init(Renderer& renderer, HDC dc, int width, int height, int colorBits) {
  RenderContext& context = renderer.context;
  context.dc = dc;
  context.width = width;
  context.height = height;
  context.colorBits = colorBits;
  // The order matters: the window's pixel format is set before a context is made for it, and the
  // context must be current before the state and projection calls can reach it.
  SetUpPixelFormat(renderer);
  context.rc = GLimp_CreateContext(dc);
  GLimp_MakeCurrent(dc, context.rc);
  SetInitialState();
  SetProjection(width, height);
  return 1;
}

// The context is released before it is deleted. If Init never ran, rc is null and there is nothing
// to delete.
Renderer::~Renderer() {
  GLimp_MakeCurrent(nullptr, nullptr);
  if (context.rc) {
    GLimp_DeleteContext(context.rc);
    context.rc = nullptr;
  }
}

// Shows at the next BeginFrame, though mesh surfaces drawn before that already take it as their
// fog colour.
int SetBackground(Renderer& renderer, Color4 colour) {
  renderer.background = colour;
  return 1;
}

int BeginFrame(Renderer& renderer) {
  const Color4& c = renderer.background;
  glClearColor(c.r, c.g, c.b, c.a);
  // Fog matches the clear colour, so distant things fade into the background.
  const GLfloat fogColour[4] = {c.r, c.g, c.b, c.a};
  glFogfv(GL_FOG_COLOR, fogColour);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Undoes whatever vertex colour the previous frame left current.
  glColor3f(1.0f, 1.0f, 1.0f);
  return 1;
}

int EndFrame(Renderer& renderer) {
  glFlush();
  GLimp_SwapBuffers(renderer.context.dc);
  return 1;
}

// Slots 8 and 9 are never taken, so a full table answers 9.
int AddLight(Renderer& renderer, const LightRecord& record) {
  // The lowest free slot wins, so a removed light's index is soon handed out again; holders must
  // drop an index once they remove it.
  for (int i = 0; i < kOpenGLLights; ++i) {
    LightRecord& slot = renderer.lights[i];
    if (slot.inUse) continue;
    slot = record;
    // Callers may pass a record with inUse false; copied as it is, the slot would still look free
    // and the next AddLight would overwrite it.
    slot.inUse = true;
    return i;
  }
  return kNoLight;
}

// Indices outside the table answer 0 instead of reading past it.
int GetLight(const Renderer& renderer, int index, LightRecord& out) {
  if (!ValidSlot(index) || !renderer.lights[index].inUse) return 0;
  out = renderer.lights[index];
  return 1;
}

// Replaces a light already in the table; a free slot answers 0 and stays free. GL sees the new
// values at the next mesh draw that is not culled.
int SetLight(Renderer& renderer, int index, const LightRecord& record) {
  if (!ValidSlot(index) || !renderer.lights[index].inUse) return 0;
  renderer.lights[index] = record;
  renderer.lights[index].inUse = true;
  return 1;
}

// GL has to be told here, because the drawing loops skip free slots and the light would otherwise
// keep shining with its last values.
int RemoveLight(Renderer& renderer, int index) {
  if (!ValidSlot(index) || !renderer.lights[index].inUse) return 0;
  if (index < kOpenGLLights) {
    const GLenum light = static_cast<GLenum>(GL_LIGHT0 + index);
    if (drawShortcuts.darkenRemovedLights) {
      // Its attenuation stays as it was: that too selects the program.
      const GLfloat dark[4] = {0, 0, 0, 1};
      glLightfv(light, GL_AMBIENT, dark);
      glLightfv(light, GL_DIFFUSE, dark);
      glLightfv(light, GL_SPECULAR, dark);
    } else {
      // ApplyLight enables the light again when the slot is next used.
      glDisable(light);
    }
  }
  renderer.lights[index].inUse = false;
  return 1;
}

int LightsInUse(const Renderer& renderer) {
  int count = 0;
  for (const LightRecord& light : renderer.lights) count += light.inUse ? 1 : 0;
  return count;
}
