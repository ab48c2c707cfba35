// The one owner of the saver window's OpenGL context: pixel format, context,
// initial state and projection, frame bracketing, and the light table.
#pragma once

#include "math/vec.h"
#include "platform/host.h"

// One point light; copied whole into and out of the table.
struct LightRecord {
  bool inUse = false;
  Vec3 position;
  Color4 colour;
  float ambientFactor = 0;
  float constantAttenuation = 1;
  float linearAttenuation = 0;
  float quadraticAttenuation = 0;
};

struct RenderContext {
  HDC dc = nullptr;
  HostGLContext* rc = nullptr;
  int width = 0, height = 0;
  int colorBits = 0;
};

// OpenGL 1.1 promises eight lights, GL_LIGHT0 to GL_LIGHT7: slots 0..7 are
// those and can be taken. 8 and 9 are never in use, so 9, the answer of a
// full table, is harmless wherever it is passed back.
constexpr int kOpenGLLights = 8;
constexpr int kLightSlots = 10;
constexpr int kNoLight = 9;

struct Renderer {
  LightRecord lights[kLightSlots];
  Color4 background{0, 0, 0.2f, 1};
  RenderContext context;
  bool formatRequested = false;  // the request is built once, on the first Init
  PixelFormatRequest request{};

  Renderer() = default;
  ~Renderer();  // no context current, then delete it if one was made
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
};

int Init(Renderer& renderer, HDC dc, int width, int height, int colorBits);
int SetBackground(Renderer& renderer, Color4 colour);
int BeginFrame(Renderer& renderer);
int EndFrame(Renderer& renderer);

int AddLight(Renderer& renderer, const LightRecord& record);
int GetLight(const Renderer& renderer, int index, LightRecord& out);
int SetLight(Renderer& renderer, int index, const LightRecord& record);
int RemoveLight(Renderer& renderer, int index);
int LightsInUse(const Renderer& renderer);  // for the trace

extern Renderer renderer;
