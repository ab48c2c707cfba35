// The procedural tree that the landscape places.
#pragma once

#include "math/vec.h"
#include "render/mesh.h"

struct Branch {
  Vec3 base;
  Vec3 tip;
  Vec3 side;
  int depth = 0;
  Branch* continuation = nullptr;  // owned
  Branch* sideBranch = nullptr;    // owned
};

int BuildTree(Mesh& mesh);
int PlantTree(Branch& root, float length);
void GrowBranch(Branch& branch);
int EmitBranch(const Branch& branch, Mesh& mesh);
void FreeBranches(Branch& branch);
