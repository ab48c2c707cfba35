#include "render/mesh.h"

#include <cstdlib>
#include <type_traits>

namespace {

// A zeroed vertex, triangle and flag are their defaults, so the arrays come
// zeroed from calloc rather than constructed: the system gives zero pages
// only when they are first written, and a mesh sized for the highest detail
// (or a landscape that is off) keeps most of its capacity out of memory.
static_assert(std::is_trivially_copyable<MeshVertex>::value && std::is_trivially_destructible<MeshVertex>::value,
              "mesh vertices live in calloc'd storage");
static_assert(std::is_trivially_copyable<MeshTriangle>::value, "mesh triangles live in calloc'd storage");

void release(Mesh& mesh) {
  std::free(mesh.vertices);
  std::free(mesh.triangles);
  std::free(mesh.stripFlags);
  mesh.vertices = nullptr;
  mesh.triangles = nullptr;
  mesh.stripFlags = nullptr;
}

}  // namespace

void ReplaceMeshStorage(Mesh& mesh, std::int32_t capacity) {
  release(mesh);
  if (capacity < 0) {
    mesh.capacity = mesh.vertexCount = mesh.triangleCount = 0;
    return;
  }
  const std::size_t n = capacity > 0 ? static_cast<std::size_t>(capacity) : 1;
  mesh.vertices = static_cast<MeshVertex*>(std::calloc(n, sizeof(MeshVertex)));
  mesh.triangles = static_cast<MeshTriangle*>(std::calloc(n, sizeof(MeshTriangle)));
  mesh.stripFlags = static_cast<std::uint8_t*>(std::calloc(n, 1));
  if (!mesh.vertices || !mesh.triangles || !mesh.stripFlags) {
    release(mesh);
    mesh.capacity = mesh.vertexCount = mesh.triangleCount = 0;
    return;
  }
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

Mesh::~Mesh() { release(*this); }
