// The rate text's path to the screen: Dc_TextOut only queues, and the host
// draws the queue with a small built-in font right before the buffer swap.
// Nothing here knows a host's device contexts, so every host shares it.
#include "platform/common/text_overlay.h"

#include <cmath>
#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_easy_font.h>

#include "render/gl.h"
#pragma GCC diagnostic pop

void QueueTextColor(TextQueue& queue, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  queue.red = red;
  queue.green = green;
  queue.blue = blue;
}

void QueueTransparentText(TextQueue& queue) { queue.transparent = true; }

void QueueText(TextQueue& queue, int x, int y, const char* text, int length) {
  if (!text || length <= 0) return;
  if (queue.count == kTextQueueItems) return;  // a full queue drops the rest of the frame's text
  TextItem& item = queue.items[queue.count++];
  item.x = x;
  item.y = y;
  item.red = queue.red;
  item.green = queue.green;
  item.blue = queue.blue;
  item.transparent = queue.transparent;
  item.length = length < kTextItemChars ? length : kTextItemChars;
  std::memcpy(item.text, text, item.length);
  item.text[item.length] = '\0';
}

void ClearTextQueue(TextQueue& queue) { queue.count = 0; }

void MeasureText(const char* text, int* width, int* height) {
  char copy[kTextItemChars + 1];
  std::strncpy(copy, text, kTextItemChars);
  copy[kTextItemChars] = '\0';
  if (width) *width = static_cast<int>(std::ceil(stb_easy_font_width(copy) * kTextScaleX));
  if (height) *height = static_cast<int>(std::ceil(stb_easy_font_height(copy) * kTextScaleY));
}

namespace {

// About 270 bytes a character; enough for the longest item.
char quadBuffer[(kTextItemChars + 1) * 400];

void DrawItem(TextItem& item) {
  glLoadIdentity();
  glTranslatef(static_cast<float>(item.x), static_cast<float>(item.y), 0.0f);
  glScalef(kTextScaleX, kTextScaleY, 1.0f);
  if (!item.transparent) {
    // The context's default background: white, behind the text's box.
    glColor3ub(255, 255, 255);
    glRectf(0, 0, static_cast<float>(stb_easy_font_width(item.text)),
            static_cast<float>(stb_easy_font_height(item.text)));
  }
  const int quads = stb_easy_font_print(0, 0, item.text, nullptr, quadBuffer, sizeof quadBuffer);
  glColor3ub(item.red, item.green, item.blue);
  glBegin(GL_QUADS);
  for (int i = 0; i < quads * 4; ++i) {
    const float* v = reinterpret_cast<const float*>(quadBuffer + i * 16);
    glVertex2f(v[0], v[1]);
  }
  glEnd();
}

}  // namespace

namespace {

const GLenum kOff[] = {
    GL_LIGHTING,       GL_DEPTH_TEST,   GL_FOG,          GL_TEXTURE_1D,  GL_TEXTURE_2D,     GL_BLEND,
    GL_ALPHA_TEST,     GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE,   GL_COLOR_LOGIC_OP, GL_POLYGON_STIPPLE,
    GL_COLOR_MATERIAL, GL_CLIP_PLANE0,  GL_CLIP_PLANE1,  GL_CLIP_PLANE2, GL_CLIP_PLANE3,    GL_CLIP_PLANE4,
    GL_CLIP_PLANE5};
constexpr int kOffCount = sizeof kOff / sizeof kOff[0];

// What the text changes, kept by hand: an attribute push of everything
// makes some drivers hold a copy of every texture unit's state for good.
struct SavedState {
  GLboolean enabled[kOffCount];
  GLint polygonMode[2], shadeModel, viewport[4], boundTexture, matrixMode;
  GLboolean colourMask[4];
  GLfloat colour[4];
};

void save(SavedState& s) {
  for (int i = 0; i < kOffCount; ++i) s.enabled[i] = glIsEnabled(kOff[i]);
  glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
  glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
  glGetIntegerv(GL_VIEWPORT, s.viewport);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.boundTexture);
  glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
  glGetBooleanv(GL_COLOR_WRITEMASK, s.colourMask);
  glGetFloatv(GL_CURRENT_COLOR, s.colour);
}

void restore(const SavedState& s) {
  for (int i = 0; i < kOffCount; ++i)
    if (s.enabled[i]) glEnable(kOff[i]);
  // One mode for both faces unless they differed.
  glPolygonMode(GL_FRONT, static_cast<GLenum>(s.polygonMode[0]));
  glPolygonMode(GL_BACK, static_cast<GLenum>(s.polygonMode[1]));
  glShadeModel(static_cast<GLenum>(s.shadeModel));
  glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  glColorMask(s.colourMask[0], s.colourMask[1], s.colourMask[2], s.colourMask[3]);
  glColor4fv(s.colour);
  glMatrixMode(static_cast<GLenum>(s.matrixMode));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.boundTexture));
}

}  // namespace

void DrawTextQueue(TextQueue& queue, int windowWidth, int windowHeight) {
  if (queue.count == 0) return;

  SavedState saved;
  save(saved);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Pixel edges on integer coordinates, y down, so a unit quad fills one pixel.
  glOrtho(0, windowWidth, windowHeight, 0, -1, 1);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();

  glViewport(0, 0, windowWidth, windowHeight);
  for (GLenum cap : kOff) glDisable(cap);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glShadeModel(GL_FLAT);

  for (int i = 0; i < queue.count; ++i) DrawItem(queue.items[i]);

  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  restore(saved);
  queue.count = 0;
}
