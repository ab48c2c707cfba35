/*
 * Allocates and frees the three arrays a mesh owns. Both constructors go through
 * ReplaceMeshStorage, which first deletes the arrays the mesh already has; on a new mesh these are
 * the null defaults, and deleting null does nothing.
 */
#include "render/mesh.h"

#include <cstring>
#include <new>

void ReplaceMeshStorage(Mesh& mesh, std::int32_t capacity) {
  delete[] mesh.vertices;
  delete[] mesh.triangles;
  delete[] mesh.stripFlags;
  mesh.vertices = new (std::nothrow) MeshVertex[capacity];
  mesh.triangles = new (std::nothrow) MeshTriangle[capacity];
  mesh.stripFlags = new (std::nothrow) std::uint8_t[capacity];
  // Nothrow new answers null on failure, so whichever arrays did succeed are freed here.
  if (!mesh.vertices || !mesh.triangles || !mesh.stripFlags) {
    delete[] mesh.vertices;
    delete[] mesh.triangles;
    delete[] mesh.stripFlags;
    mesh.vertices = nullptr;
    mesh.triangles = nullptr;
    mesh.stripFlags = nullptr;
    mesh.capacity = mesh.vertexCount = mesh.triangleCount = 0;
    return;
  }
  std::memset(mesh.stripFlags, 0, static_cast<std::size_t>(capacity));
  mesh.capacity = capacity;
}

Mesh::Mesh() { ReplaceMeshStorage(*this, kDefaultMeshCapacity); }

Mesh::Mesh(std::int32_t requested) {
  // Clamped: 0 or -5 becomes 1, 250000 becomes 100000.
  std::int32_t n = requested;
  if (n < 1) n = 1;
  if (n > kMaxMeshCapacity) n = kMaxMeshCapacity;
  ReplaceMeshStorage(*this, n);
}

Mesh::~Mesh() {
  delete[] vertices;
  delete[] triangles;
  delete[] stripFlags;
}
