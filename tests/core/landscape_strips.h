// Reading a mesh back the way the strip drawing sends it.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "render/mesh.h"

using Corners = std::array<int, 3>;

inline Corners Sorted(int a, int b, int c) {
  Corners t{a, b, c};
  std::sort(t.begin(), t.end());
  return t;
}

// The triangles a mesh draws as strips: each strip sends its start triangle's
// three vertices, then the first vertex of every flagged triangle after it.
inline std::vector<Corners> DrawnTriangles(const Mesh& mesh) {
  std::vector<Corners> drawn;
  for (int j = 0; j < mesh.triangleCount; ++j) {
    const MeshTriangle& t = mesh.triangles[j];
    std::vector<int> strip{t.first, t.second, t.third};
    while (j + 1 < mesh.triangleCount && mesh.stripFlags[j + 1]) strip.push_back(mesh.triangles[++j].first);
    for (std::size_t i = 0; i + 2 < strip.size(); ++i) drawn.push_back(Sorted(strip[i], strip[i + 1], strip[i + 2]));
  }
  return drawn;
}
