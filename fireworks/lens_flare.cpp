#include "fireworks/lens_flare.h"

#include <cmath>
#include <cstring>

#include "render/draw_switches.h"
#include "render/gl.h"
#include "render/texture.h"

namespace {

struct FlareElement {
  float along;  // position on the line through the screen centre; -1 is the point itself
  float size;
  bool ring;
};

constexpr FlareElement kFlareElements[10] = {
    {0.5f, 0.4f, false},  {0.25f, 0.07f, false}, {0.75f, 0.2f, false},  {1.0f, 0.4f, false},  {-0.25f, 0.05f, false},
    {-0.5f, 0.1f, false}, {-0.87f, 0.3f, true},  {-1.25f, 0.2f, false}, {-1.5f, 0.4f, false}, {-1.75f, 0.1f, false},
};

}  // namespace

bool PlaceLensFlare(Vec3 point, Pose camera, Color4 colour, FlarePlace& place) {
  const Vec3 q = worldToLocal(point, camera);
  float sx = q.x / q.z;
  float sy = q.y / q.z;
  // Only points in front of the camera (q.z < 0) flare. A point in the
  // camera's own plane has no place on the screen; letting it through would
  // hand NaN to the elements when it is the camera position itself.
  if (!(q.z < 0.0f)) return false;
  float k = 20.0f / (1.0f - q.z);  // nearer flares are larger and brighter
  if (k > 2.0f) k = 2.0f;
  // The side planes of the fixed frustum: the flare shows while the point is in view.
  if (std::fabs(sx) >= 0.4f || std::fabs(sy) >= 0.3f) return false;
  place.sx = 1.5f * sx;
  place.sy = 1.5f * sy;
  const float kr = 0.5f * k;
  place.tint = Color4(kr * colour.r, kr * colour.g, kr * colour.b, colour.a);
  return true;
}

void ReadFlareLimit(FlareLimit& limit) {
  glGetFloatv(GL_PROJECTION_MATRIX, limit.projection);
  glGetIntegerv(GL_VIEWPORT, limit.viewport);
  limit.box[0] = -1;  // none set yet
}

namespace {

// The scissor box that holds every pixel whose centre lies within the
// square of half side `half` about the eye point c, as the projection and
// viewport place it; false when the box is empty.
bool windowBox(const FlareLimit& limit, Vec3 c, float half, int box[4]) {
  const float* m = limit.projection;
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (int corner = 0; corner < 4; ++corner) {
    const float x = c.x + (corner & 1 ? half : -half), y = c.y + (corner & 2 ? half : -half);
    const float cx = m[0] * x + m[4] * y + m[8] * c.z + m[12];
    const float cy = m[1] * x + m[5] * y + m[9] * c.z + m[13];
    const float cw = m[3] * x + m[7] * y + m[11] * c.z + m[15];
    if (!(cw > 0.0f)) return false;
    const float wx = static_cast<float>(limit.viewport[0]) +
                     0.5f * (cx / cw + 1.0f) * static_cast<float>(limit.viewport[2]);
    const float wy = static_cast<float>(limit.viewport[1]) +
                     0.5f * (cy / cw + 1.0f) * static_cast<float>(limit.viewport[3]);
    x0 = std::fmin(x0, wx);
    x1 = std::fmax(x1, wx);
    y0 = std::fmin(y0, wy);
    y1 = std::fmax(y1, wy);
  }
  // Rounding here and in the driver is far below a thousandth of a pixel;
  // two pixels and a thousandth of the viewport spare.
  const float m2 = 2.0f + 1e-3f * static_cast<float>(limit.viewport[2] + limit.viewport[3]);
  x0 = std::fmax(std::floor(x0 - m2), 0.0f);
  y0 = std::fmax(std::floor(y0 - m2), 0.0f);
  x1 = std::fmin(std::ceil(x1 + m2), 16384.0f);
  y1 = std::fmin(std::ceil(y1 + m2), 16384.0f);
  if (!(x0 < x1 && y0 < y1)) return false;
  box[0] = static_cast<int>(x0);
  box[1] = static_cast<int>(y0);
  box[2] = static_cast<int>(x1 - x0);
  box[3] = static_cast<int>(y1 - y0);
  return true;
}

}  // namespace

void SendLensFlareQuads(const FlarePlace& place, float scale, bool ring, FlareLimit* limit) {
  Pose frame;
  frame.position = {0, 0, 0};
  resetAxes(frame);
  glColor3f(place.tint.r, place.tint.g, place.tint.b);
  // Unlit, unfogged and added one to one: the radius depends on the colour alone.
  const float radius = limit
                           ? LitRadius(*limit->texture, std::fmax(place.tint.r, std::fmax(place.tint.g, place.tint.b)))
                           : 1.0f;
  if (radius <= 0.0f) return;
  for (const FlareElement& e : kFlareElements) {
    if (e.ring != ring) continue;
    const Vec3 centre(e.along * place.sx, e.along * place.sy, -1.5f);
    const float side = scale * e.size;
    if (limit) {
      // Only a box that saves three tenths of the square: with the box a
      // square is a draw of its own, and llvmpipe's scenes grew by a tenth
      // at MAXIMUM with the landscape when every box that saved a tenth
      // was set (measured; a fifth cost half as much).
      int box[4] = {0, 0, 16384, 16384};
      int square[4];
      if (radius < 0.5f) {
        if (!windowBox(*limit, centre, radius * side, box)) continue;
        if (windowBox(*limit, centre, 0.5f * side, square) &&
            static_cast<float>(box[2]) * static_cast<float>(box[3]) >
                0.7f * static_cast<float>(square[2]) * static_cast<float>(square[3]))
          box[0] = box[1] = 0, box[2] = box[3] = 16384;
      }
      if (std::memcmp(box, limit->box, sizeof box) != 0) {
        glScissor(box[0], box[1], box[2], box[3]);
        std::memcpy(limit->box, box, sizeof box);
      }
    }
    SendFlareQuad(centre, side, frame);
  }
}

void DrawLensFlare(Vec3 point, Pose camera, float scale, Texture* glowTexture, Texture* ringTexture, Color4 colour) {
  FlarePlace place;
  if (!PlaceLensFlare(point, camera, colour, place)) return;
  if (!drawShortcuts.groupFlares) {
    Pose frame;
    frame.position = {0, 0, 0};
    resetAxes(frame);
    for (const FlareElement& e : kFlareElements)
      DrawFlareElement(Vec3(e.along * place.sx, e.along * place.sy, -1.5f), scale * e.size, frame,
                       e.ring ? ringTexture : glowTexture, place.tint);
    return;
  }
  // The elements are added one to one, without depth test or depth writes:
  // saturating sums of non-negative terms come out the same in any order, so
  // each texture's elements go in one run of state, the ring first, which
  // leaves the glow bound as the element-by-element order does.
  for (int ring = 1; ring >= 0; --ring) {
    BeginFlareElements(ring ? ringTexture : glowTexture, place.tint);
    SendLensFlareQuads(place, scale, ring == 1);
    EndFlareElements();
  }
}

void DrawFlareElement(Vec3 point, float size, Pose frame, Texture* texture, Color4 colour) {
  BeginFlareElements(texture, colour);
  SendFlareQuad(point, size, frame);
  EndFlareElements();
}

void BeginFlareElements(Texture* texture, Color4 colour) {
  BindTexture(texture, true);
  // Only fog is restored afterwards: depth testing stays off, blending on and
  // lighting off for whatever the particle pass draws after a flare.
  glPushAttrib(GL_FOG_BIT);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glColor3f(colour.r, colour.g, colour.b);
}

void SendFlareQuad(Vec3 point, float size, Pose frame) {
  const Vec3 e = worldToLocal(point, frame);
  const float d = size / 2.0f;
  glBegin(GL_POLYGON);
  glTexCoord2f(0, 0);
  glVertex3f(e.x - d, e.y + d, e.z);
  glTexCoord2f(1, 0);
  glVertex3f(e.x + d, e.y + d, e.z);
  glTexCoord2f(1, 1);
  glVertex3f(e.x + d, e.y - d, e.z);
  glTexCoord2f(0, 1);
  glVertex3f(e.x - d, e.y - d, e.z);
  glEnd();
}

void EndFlareElements() { glPopAttrib(); }
