#include "landscape/mesh_builder.h"

#include <algorithm>
#include <new>

int SelectSurface(Mesh& mesh, int surface) {
  // Every surface operation indexes surfaces[currentSurface]; an index outside
  // the array would write past it, so such a request is refused.
  if (surface < 0 || surface >= kMeshSurfaces) return 0;
  mesh.currentSurface = surface;
  return 1;
}

int SetSurfaceFlags(Mesh& mesh, bool lit, bool blended, bool textured) {
  MeshSurface& s = mesh.surfaces[mesh.currentSurface];
  s.lit = lit;
  s.blended = blended;
  s.textured = textured;
  return 1;
}

int SetTwoSided(Mesh& mesh, bool twoSided) {
  mesh.surfaces[mesh.currentSurface].twoSided = twoSided;
  return 1;
}

// Stores only the pointer, so the texture must outlive the mesh and its copies. Texturing is
// switched on here, but a later SetSurfaceFlags overwrites that choice.
void SetSurfaceTexture(Mesh& mesh, Texture* texture) {
  MeshSurface& s = mesh.surfaces[mesh.currentSurface];
  s.texture = texture;
  s.textured = true;
}

int SetSurfaceMaterial(Mesh& mesh, const Material& material) {
  mesh.surfaces[mesh.currentSurface].material = material;
  return 1;
}

// The vertex keeps the surface selected at this moment; selecting another one later does not move
// it. When the mesh is full nothing is written, and the answer is an index that already holds a
// vertex.
int AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, float u, float v, Color4 colour) {
  if (mesh.vertexCount == mesh.capacity) return mesh.capacity - 1;
  MeshVertex& vertex = mesh.vertices[mesh.vertexCount];
  vertex.used = 1;
  vertex.surface = mesh.currentSurface;
  vertex.position = position;
  vertex.normal = normal;
  vertex.colour = colour;
  vertex.u = u;
  vertex.v = v;
  return mesh.vertexCount++;
}

namespace {

int StoreTriangle(Mesh& mesh, int a, int b, int c, bool continuesStrip) {
  const int index = mesh.triangleCount;
  mesh.triangles[index] = {a, b, c};
  mesh.stripFlags[index] = continuesStrip ? 1 : 0;
  ++mesh.triangleCount;
  return index;
}

}  // namespace

// Always starts a new strip, whatever the triangle shares with the one before.
int PushTriangle(Mesh& mesh, int a, int b, int c) {
  if (mesh.triangleCount == mesh.capacity) return mesh.capacity - 1;
  return StoreTriangle(mesh, a, b, c, false);
}

int AddTriangle(Mesh& mesh, int a, int b, int c) {
  if (mesh.triangleCount == mesh.capacity) return mesh.capacity - 1;
  if (mesh.triangleCount < 2) return StoreTriangle(mesh, a, b, c, false);

  const int last = mesh.triangleCount - 1;
  const MeshTriangle& p = mesh.triangles[last];
  const MeshTriangle& q = mesh.triangles[last - 1];
  const bool pContinues = mesh.stripFlags[last] != 0;
  const bool qContinues = mesh.stripFlags[last - 1] != 0;

  // The open edge is the pair of vertices the strip sent last; a triangle
  // holding both of them continues the strip with its third vertex.
  bool found = false;
  int n = 0;
  if (pContinues) {
    const int edgeA = p.first;
    const int edgeB = qContinues ? q.first : q.third;
    if (countSharedWithEdge(a, b, c, edgeA, edgeB) == 2) {
      n = vertexNotOnEdge(a, b, c, edgeA, edgeB);
      found = true;
    }
  } else if (countSharedWithTriangle(a, b, c, p.first, p.second, p.third) == 2 && a != p.first && b != p.first &&
             c != p.first) {
    n = vertexNotInTriangle(a, b, c, p.first, p.second, p.third);
    found = true;
  }

  if (!found) return StoreTriangle(mesh, a, b, c, false);
  if (n == a) return StoreTriangle(mesh, a, b, c, true);
  if (n == b) return StoreTriangle(mesh, b, a, c, true);
  return StoreTriangle(mesh, c, a, b, true);
}

int TranslateSurface(Mesh& mesh, float dx, float dy, float dz) {
  for (int k = 0; k < mesh.vertexCount; ++k) {
    MeshVertex& v = mesh.vertices[k];
    if (v.surface != mesh.currentSurface) continue;
    v.position.x += dx;
    v.position.y += dy;
    v.position.z += dz;
  }
  return 1;
}

// Scales about the mesh origin and leaves normals alone, which suits equal factors such as the
// tree's.
int ScaleSurface(Mesh& mesh, float sx, float sy, float sz) {
  for (int k = 0; k < mesh.vertexCount; ++k) {
    MeshVertex& v = mesh.vertices[k];
    if (v.surface != mesh.currentSurface) continue;
    v.position.x *= sx;
    v.position.y *= sy;
    v.position.z *= sz;
  }
  return 1;
}

constexpr int kMaxSortedTriangles = 10000;

// Returns 1 even when the mesh is over the limit or memory runs out; the order is then unchanged.
int SortBySurface(Mesh& mesh) {
  const int count = mesh.triangleCount;
  if (count > kMaxSortedTriangles) return 1;
  MeshTriangle* triangles = new (std::nothrow) MeshTriangle[count];
  std::uint8_t* flags = new (std::nothrow) std::uint8_t[count];
  if (triangles && flags) {
    std::copy(mesh.triangles, mesh.triangles + count, triangles);
    std::copy(mesh.stripFlags, mesh.stripFlags + count, flags);
    // One stable pass per surface keeps the order within a surface; each
    // flag travels with its triangle.
    int out = 0;
    for (int s = 0; s < kMeshSurfaces; ++s) {
      for (int j = 0; j < count; ++j) {
        if (mesh.vertices[triangles[j].first].surface != s) continue;
        mesh.triangles[out] = triangles[j];
        mesh.stripFlags[out] = flags[j];
        ++out;
      }
    }
  }
  delete[] triangles;
  delete[] flags;
  return 1;
}

int CopyTo(const Mesh& mesh, Mesh& target) {
  if (&mesh == &target) return 1;  // releasing the target first would lose the source
  const std::int32_t n = mesh.capacity;
  ReplaceMeshStorage(target, n);
  if (target.capacity != n) return 1;  // out of memory: left empty, draws nothing
  target.vertexCount = mesh.vertexCount;
  target.triangleCount = mesh.triangleCount;
  for (int s = 0; s < kMeshSurfaces; ++s) target.surfaces[s] = mesh.surfaces[s];
  target.currentSurface = mesh.currentSurface;
  target.cullRadius = mesh.cullRadius;
  // The rest stays zeroed, as fresh storage is: nothing reads past the counts.
  std::copy(mesh.vertices, mesh.vertices + mesh.vertexCount, target.vertices);
  std::copy(mesh.triangles, mesh.triangles + mesh.triangleCount, target.triangles);
  std::copy(mesh.stripFlags, mesh.stripFlags + mesh.triangleCount, target.stripFlags);
  return 1;
}

// Each strip has exactly one clear flag, on its first triangle.
int CountStrips(const Mesh& mesh) {
  int strips = 0;
  for (int j = 0; j < mesh.triangleCount; ++j)
    if (!mesh.stripFlags[j]) ++strips;
  return strips;
}
