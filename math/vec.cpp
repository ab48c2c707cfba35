#include "math/vec.h"

Vec3 rotateAboutAxis(Vec3 p, Vec3 n, float angle) {
  const float d = n.z * p.z + n.y * p.y + n.x * p.x;
  const Vec3 centre = d * n;
  const Vec3 u = p - centre;
  const float r = length(u);
  const Vec3 v = normalized(u);
  const Vec3 w = cross(n, v);
  const float wl = length(w);
  // p on the axis: u is zero and v undefined, so there is nothing to turn.
  if (wl == 0.0f || std::isnan(wl)) return p;
  const float c = std::cos(angle), s = std::sin(angle);
  return {(s * w.x + c * v.x) * r + centre.x, (s * w.y + c * v.y) * r + centre.y, (s * w.z + c * v.z) * r + centre.z};
}

void Mat4::set(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
               float m10, float m11, float m12, float m13, float m14, float m15) {
  const float v[16] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
  for (int k = 0; k < 16; ++k) m[k] = v[k];
}

Mat4 transposed(const Mat4& m) {
  Mat4 t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) t.m[4 * i + j] = m.m[4 * j + i];
  return t;
}

static bool inTriangle(int v, int d, int e, int f) { return v == d || v == e || v == f; }

int countSharedWithTriangle(int a, int b, int c, int d, int e, int f) {
  return inTriangle(a, d, e, f) + inTriangle(b, d, e, f) + inTriangle(c, d, e, f);
}

int vertexNotInTriangle(int a, int b, int c, int d, int e, int f) {
  if (!inTriangle(a, d, e, f)) return a;
  if (!inTriangle(b, d, e, f)) return b;
  return c;
}

int countSharedWithEdge(int a, int b, int c, int d, int e) {
  return (a == d || a == e) + (b == d || b == e) + (c == d || c == e);
}

// Expects exactly two of a, b and c on the edge. With a on it, one match means b is the odd one
// out, two mean c: for (5,7,9), edge 9-5 gives 7 and edge 5-7 gives 9.
int vertexNotOnEdge(int a, int b, int c, int d, int e) {
  if (a != d && a != e) return a;
  const int equalities = (a == d) + (a == e) + (b == d) + (b == e);
  return equalities == 1 ? b : c;
}
