#include "render/mesh_draw.h"

#include "render/gl.h"
#include "render/renderer.h"
#include "render/texture.h"

std::uint32_t meshStateChanges = 0;

namespace {

// Cosine of about 26.6 degrees, the angle from the view axis to a corner of the frustum in
// renderer.cpp: with sides 0.4 and 0.3 at distance 1 the corner lies 0.5 off the axis, and 1 /
// sqrt(1.25) is 0.8944.
constexpr float kViewConeCosine = 0.894f;
constexpr float kBehindViewer = 5.0f;
// Lies outside the surface indices 0..7, so the first triangle drawn always applies its surface.
constexpr int kNoSurface = 99;

// Tests the object's origin, not its vertices. With a cullRadius of 1000, an origin at eye
// position (2000, 0, -2000) has cosine 0.707 and distance 2828 and is skipped; at (0, 0, -2000)
// the cosine is 1 and it is drawn. A mesh that reaches far from its origin needs a cullRadius to
// match, or it vanishes while parts of it are still in view.
bool WorthDrawing(const Pose& object, const Pose& camera, const Mesh& mesh) {
  const Vec3 e = worldToLocal(object.position, camera);
  const Vec3 d = normalized(e);
  // A camera at the object's origin gives NaN here and passes on distance.
  return -d.z >= kViewConeCosine || length(e) <= mesh.cullRadius;
}

enum class Path { strips, triangles };

// Must run outside glBegin and glEnd, where GL refuses state changes. The triangles path leaves
// two-sided lighting and the fog colour as it finds them.
void ApplySurface(const MeshSurface& surface, Path path) {
  ++meshStateChanges;
  ApplyMaterial(surface.material);
  if (path == Path::strips) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, surface.twoSided ? 1 : 0);
  SetBlend(surface.blended, surface.blendMode);
  if (path == Path::strips) {
    // Additive surfaces must fade to nothing in the fog, not to its colour.
    static const float kNothing[4] = {0, 0, 0, 0};
    // In full fog a fragment takes the fog colour entirely. Added with the default background, it
    // would brighten the blue behind it by 0.2; with black it adds nothing.
    const Color4& bg = renderer.background;
    const float background[4] = {bg.r, bg.g, bg.b, bg.a};
    glFogfv(GL_FOG_COLOR, surface.blended && surface.blendMode == 1 ? kNothing : background);
  }
  // A surface marked textured without a texture is drawn untextured.
  BindTexture(surface.texture, surface.textured && surface.texture != nullptr);
  // Switched both ways for each surface, since the setting outlives the mesh.
  if (surface.lit)
    glEnable(GL_LIGHTING);
  else
    glDisable(GL_LIGHTING);
}

void SendVertex(const MeshVertex& v, bool textured) {
  if (textured) glTexCoord2f(v.u, v.v);
  glNormal3f(v.normal.x, v.normal.y, v.normal.z);
  glVertex3f(v.position.x, v.position.y, v.position.z);
}

// The rotation whose columns are the pose's axes, ready to load.
Mat4 RotationOf(const Pose& p) {
  Mat4 m;
  m.set(p.right.x, p.up.x, p.back.x, 0, p.right.y, p.up.y, p.back.y, 0, p.right.z, p.up.z, p.back.z, 0, 0, 0, 0, 1);
  return transposed(m);
}

}  // namespace

int DrawMeshStrips(const Pose& object, const Pose& camera, Mesh& mesh) {
  // A culled mesh answers 1 just as a drawn one does.
  if (!WorthDrawing(object, camera, mesh)) return 1;

  glMatrixMode(GL_MODELVIEW);
  // GL applies the last matrix first: a vertex is turned by the object, moved to its position,
  // shifted by minus the camera position and then taken through the view matrix.
  glLoadIdentity();
  glMultMatrixf(viewMatrix(camera).m);
  glTranslatef(-camera.position.x, -camera.position.y, -camera.position.z);
  // GL transforms a light's position by the modelview matrix current at the call. The lights are
  // in world coordinates, so they go in after the camera and before the object; later, they would
  // move with the object.
  for (int i = 0; i < kLightSlots; ++i) {
    const LightRecord& light = renderer.lights[i];
    if (light.inUse) ApplyLight(i, light, light.position);
  }
  glTranslatef(object.position.x, object.position.y, object.position.z);
  glMultMatrixf(RotationOf(object).m);
  glEnable(GL_FOG);

  int current = kNoSurface;
  bool textured = false;
  for (int j = 0; j < mesh.triangleCount; ++j) {
    const MeshTriangle& t = mesh.triangles[j];
    const MeshVertex& a = mesh.vertices[t.first];
    // The strip's first vertex chooses the surface for the whole strip. Runs with surfaces 0, 0,
    // 1, 0 apply state three times, so grouping them by surface saves work.
    if (a.surface != current) {
      current = a.surface;
      ApplySurface(mesh.surfaces[current], Path::strips);
      textured = mesh.surfaces[current].textured;
    }
    glBegin(GL_TRIANGLE_STRIP);
    if (textured) glTexCoord2f(a.u, a.v);
    glColor4f(a.colour.r, a.colour.g, a.colour.b, a.colour.a);
    glNormal3f(a.normal.x, a.normal.y, a.normal.z);
    glVertex3f(a.position.x, a.position.y, a.position.z);
    SendVertex(mesh.vertices[t.second], textured);
    SendVertex(mesh.vertices[t.third], textured);
    // With flags 0, 1, 1, 0 the first strip sends 3 + 2 vertices and leaves j at 2, so the outer
    // loop goes on at 3. The flag of triangle 0 is never read, as nothing comes before it.
    while (j + 1 < mesh.triangleCount && mesh.stripFlags[j + 1]) {
      ++j;
      SendVertex(mesh.vertices[mesh.triangles[j].first], textured);
    }
    glEnd();
  }

  // Back to the identity, which DrawMeshTriangles relies on.
  glLoadIdentity();
  return 1;
}

int DrawMeshTriangles(const Pose& object, const Pose& camera, Mesh& mesh) {
  if (!WorthDrawing(object, camera, mesh)) return 1;

  for (int i = 0; i < kLightSlots; ++i) {
    const LightRecord& light = renderer.lights[i];
    if (light.inUse) ApplyLight(i, light, worldToLocal(light.position, camera));
  }
  for (int k = 0; k < mesh.vertexCount; ++k) {
    MeshVertex& v = mesh.vertices[k];
    if (!v.used) continue;
    v.eyePosition = worldToLocal(localToWorld(v.position, object), camera);
    const Vec3 n = v.normal;
    const Vec3 world = object.right * n.x + object.up * n.y + object.back * n.z;
    v.eyeNormal = {dot(world, camera.right), dot(world, camera.up), dot(world, camera.back)};
    // Far behind the viewer a vertex would only upset the clipping.
    v.visible = v.eyePosition.z <= kBehindViewer ? 1 : 0;
  }
  glEnable(GL_FOG);

  int current = kNoSurface;
  bool textured = false;
  for (int j = 0; j < mesh.triangleCount; ++j) {
    const MeshTriangle& t = mesh.triangles[j];
    const MeshVertex* corners[3] = {&mesh.vertices[t.first], &mesh.vertices[t.second], &mesh.vertices[t.third]};
    if (!corners[0]->visible || !corners[1]->visible || !corners[2]->visible) continue;
    if (corners[0]->surface != current) {
      current = corners[0]->surface;
      ApplySurface(mesh.surfaces[current], Path::triangles);
      textured = mesh.surfaces[current].textured;
    }
    glBegin(GL_TRIANGLES);
    const Color4& c = corners[0]->colour;
    glColor4f(c.r, c.g, c.b, c.a);
    for (const MeshVertex* v : corners) {
      if (textured) glTexCoord2f(v->u, v->v);
      glNormal3f(v->eyeNormal.x, v->eyeNormal.y, v->eyeNormal.z);
      glVertex3f(v->eyePosition.x, v->eyePosition.y, v->eyePosition.z);
    }
    glEnd();
  }
  return 1;
}

int SetBlend(bool enabled, int mode) {
  if (!enabled) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return 1;
  }
  glEnable(GL_BLEND);
  switch (mode) {
    case 1:
      glBlendFunc(GL_ONE, GL_ONE);
      break;
    case 2:
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case 3:
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case 4:
      glBlendFunc(GL_SRC_COLOR, GL_ONE);
      break;
    case 5:
      glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
      break;
    default:
      break;  // keeps the previous function
  }
  return 1;
}
