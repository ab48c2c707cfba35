#include "fireworks/lens_flare.h"

#include <GL/gl.h>

#include <cmath>

#include "render/draw_switches.h"
#include "render/texture.h"

namespace {

struct FlareElement {
  float along;  // position on the line through the screen centre; -1 is the point itself
  float size;
  bool ring;
};

constexpr FlareElement kFlareElements[10] = {
    {0.5f, 0.4f, false},   {0.25f, 0.07f, false}, {0.75f, 0.2f, false}, {1.0f, 0.4f, false},
    {-0.25f, 0.05f, false}, {-0.5f, 0.1f, false},  {-0.87f, 0.3f, true}, {-1.25f, 0.2f, false},
    {-1.5f, 0.4f, false},  {-1.75f, 0.1f, false},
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

void SendLensFlareQuads(const FlarePlace& place, float scale, bool ring) {
  Pose frame;
  frame.position = {0, 0, 0};
  resetAxes(frame);
  glColor3f(place.tint.r, place.tint.g, place.tint.b);
  for (const FlareElement& e : kFlareElements)
    if (e.ring == ring) SendFlareQuad(Vec3(e.along * place.sx, e.along * place.sy, -1.5f), scale * e.size, frame);
}

void DrawLensFlare(Vec3 point, Pose camera, float scale, Texture* glowTexture, Texture* ringTexture,
                   Color4 colour) {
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
