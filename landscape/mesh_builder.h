// Building meshes: vertices into the current surface, triangles with strip
// detection, surface moves, the sort by surface and whole-mesh copies.
#pragma once

#include "render/mesh.h"

int SelectSurface(Mesh& mesh, int surface);
int SetSurfaceFlags(Mesh& mesh, bool lit, bool blended, bool textured);
int SetTwoSided(Mesh& mesh, bool twoSided);
void SetSurfaceTexture(Mesh& mesh, Texture* texture);
int SetSurfaceMaterial(Mesh& mesh, const Material& material);
int AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, float u, float v, Color4 colour);
int PushTriangle(Mesh& mesh, int a, int b, int c);
int AddTriangle(Mesh& mesh, int a, int b, int c);
int TranslateSurface(Mesh& mesh, float dx, float dy, float dz);
int ScaleSurface(Mesh& mesh, float sx, float sy, float sz);
int SortBySurface(Mesh& mesh);
int CopyTo(const Mesh& mesh, Mesh& target);
int AddTube(Mesh& mesh, Vec3 base, Vec3 axis, int sides, float radius, bool capped, Color4 colour);
int AddLeaf(Mesh& mesh, Vec3 base, Vec3 direction, Vec3 normal, float size);
int CountStrips(const Mesh& mesh);  // triangles whose strip flag is clear

extern Mesh terrainMesh;  // capacity 22000
extern Mesh glowMesh;     // default capacity; becomes a copy of terrainMesh
extern Mesh objectMesh;   // capacity 10000
