// The two shapes the tree is made of: open or capped tubes, and leaves.
#include <algorithm>
#include <cmath>

#include "landscape/mesh_builder.h"

namespace {

constexpr int kMaxTubeSides = 40;

bool IsUsable(Vec3 v) {
  const float l = length(v);
  return l > 0.0f && std::isfinite(l);
}

}  // namespace

int AddTube(Mesh& mesh, Vec3 base, Vec3 axis, int sides, float radius, bool capped, Color4 colour) {
  if (sides < 3) return 0;
  const int n = sides > kMaxTubeSides ? kMaxTubeSides : sides;
  const float step = 6.283185f / static_cast<float>(n);
  radius = std::fabs(radius);

  if (!IsUsable(axis)) return 0;  // no direction, no tube
  const Vec3 k = normalized(axis);
  Vec3 across = cross(k, Vec3{0, 0, 1});
  // Along z the usual frame vanishes; any perpendicular does for a tube.
  if (!IsUsable(across)) across = cross(k, Vec3{0, 1, 0});
  const Vec3 e1 = normalized(across);
  const Vec3 e2 = normalized(cross(k, e1));

  const int first = mesh.vertexCount;
  float theta = 0.0f;
  for (int i = 0; i <= n; ++i) {
    const Vec3 o = e1 * std::cos(theta) + e2 * std::sin(theta);
    const float u = theta * 0.15915495f;
    const Vec3 bottom = base + radius * o;
    AddVertex(mesh, bottom, o, u, 1.0f, colour);
    AddVertex(mesh, bottom + axis, o, u, 0.0f, colour);
    theta += step;
  }
  // A full mesh answers its last vertex for every further one; the triangles
  // refer to that, as they would to the answers themselves.
  const int last = mesh.capacity - 1;
  auto bottomAt = [first, last](int i) { return std::min(first + 2 * i, last); };
  auto topAt = [first, last](int i) { return std::min(first + 2 * i + 1, last); };
  for (int i = 0; i < n; ++i) {
    if (i == 0)
      PushTriangle(mesh, topAt(i), bottomAt(i), topAt(i + 1));
    else
      AddTriangle(mesh, topAt(i), bottomAt(i), topAt(i + 1));
    AddTriangle(mesh, bottomAt(i), bottomAt(i + 1), topAt(i + 1));
  }

  if (capped) {
    const int caps = mesh.vertexCount;
    for (int i = 0; i < n; ++i) {
      const float c = std::cos(theta), s = std::sin(theta);
      const Vec3 o = e1 * c + e2 * s;
      const float u = (c + 1.0f) * 0.5f, v = (s + 1.0f) * 0.5f;
      const Vec3 bottom = base + radius * o;
      AddVertex(mesh, bottom, -k, u, v, colour);
      AddVertex(mesh, bottom + axis, k, u, v, colour);
      theta += step;
    }
    auto bottomCap = [caps, last](int i) { return std::min(caps + 2 * i, last); };
    auto topCap = [caps, last](int i) { return std::min(caps + 2 * i + 1, last); };
    for (int j = 0; j <= n - 3; ++j) {
      PushTriangle(mesh, topCap(0), topCap(j + 1), topCap(j + 2));
      PushTriangle(mesh, bottomCap(0), bottomCap(j + 1), bottomCap(j + 2));
    }
  }
  return 1;
}

int AddLeaf(Mesh& mesh, Vec3 p, Vec3 a, Vec3 b, float s) {
  Vec3 across = cross(a, b);
  // A normal along the leaf's direction gives no width direction; any
  // perpendicular of the direction keeps the leaf a rhombus instead of NaNs.
  if (!IsUsable(across)) across = cross(a, Vec3{0, 1, 0});
  if (!IsUsable(across)) across = cross(a, Vec3{1, 0, 0});
  const Vec3 w = IsUsable(across) ? normalized(across) : Vec3{0, 0, 0};

  const Color4 green{0.3f, 1.0f, 0.3f, 1.0f};
  const Vec3 middle = p + (0.5f * s) * a;
  const int v0 = AddVertex(mesh, p, b, 0, 0, green);
  const int v1 = AddVertex(mesh, middle + (0.2f * s) * w, b, 1, 0, green);
  const int v2 = AddVertex(mesh, middle - (0.2f * s) * w, b, 0, 1, green);
  const int v3 = AddVertex(mesh, p + s * a, b, 1, 1, green);
  PushTriangle(mesh, v0, v1, v2);
  AddTriangle(mesh, v2, v1, v3);
  return 1;
}
