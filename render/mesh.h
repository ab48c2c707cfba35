// The mesh record shared by the builder (landscape/) and the drawing
// (render/mesh_draw.h), with its strip convention: a triangle whose strip
// flag is set continues the strip of the one before it, and its first vertex
// index is the vertex that extends the strip.
#pragma once

#include <cstdint>

#include "math/vec.h"
#include "render/texture.h"

struct MeshVertex {
  std::uint8_t used = 0;
  std::uint8_t visible = 0;  // drawing scratch
  std::int32_t surface = 0;
  Vec3 position;
  Vec3 normal;
  Color4 colour;
  Vec3 eyePosition;  // drawing scratch
  Vec3 eyeNormal;    // drawing scratch
  float u = 0, v = 0;
};

struct MeshTriangle {
  std::int32_t first = 0, second = 0, third = 0;
};

struct MeshSurface {
  bool textured = false;
  bool lit = true;
  bool blended = false;
  bool twoSided = false;
  Material material;
  Texture* texture = nullptr;  // a global texture, not owned
  std::int32_t blendMode = 1;
};

constexpr int kMeshSurfaces = 8;
constexpr int kDefaultMeshCapacity = 1000;
constexpr int kMaxMeshCapacity = 100000;

struct Mesh {
  std::int32_t capacity = 0;
  std::int32_t vertexCount = 0;
  std::int32_t triangleCount = 0;
  MeshVertex* vertices = nullptr;      // owned, capacity entries
  MeshTriangle* triangles = nullptr;   // owned, capacity entries
  std::uint8_t* stripFlags = nullptr;  // owned, capacity entries
  MeshSurface surfaces[kMeshSurfaces];
  std::int32_t currentSurface = 0;
  float cullRadius = 1000.0f;

  Mesh();                                // the default capacity, unclamped
  explicit Mesh(std::int32_t capacity);  // clamped into 1..100000
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
};

// Frees the mesh's arrays and gives it new ones of this capacity, strip flags
// clear. All three arrays or none: a mesh whose storage could not be had is
// left empty with capacity 0, so every add answers -1 and nothing is drawn.
void ReplaceMeshStorage(Mesh& mesh, std::int32_t capacity);
