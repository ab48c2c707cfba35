/*
 * Grows a tree of heap-allocated branches, turns it into tubes and leaves in a mesh, then frees
 * the branches. GrowBranch recurses until branches become too short or too deep, and EmitBranch
 * walks the result. Wood goes to surface 0 and leaves to surface 1, so the mesh must arrive with
 * surface 0 selected.
 */
#include "landscape/tree.h"

#include <cmath>
#include <new>

#include "landscape/mesh_builder.h"
#include "math/directions.h"

namespace {

constexpr float kContinuationTurn = 0.26179937f;  // 15 degrees
constexpr float kSideTurn = -0.52359873f;         // -30 degrees
constexpr float kQuarterTurn = 1.5707963f;
constexpr float kShortestBranch = 0.05f;
constexpr int kDeepestParent = 20;
constexpr float kForkLength = 2.0f;
constexpr float kRootLength = 3.0f;
constexpr float kTreeScale = 0.3f;

// A child starts at the parent's tip and bends about a side turned a quarter
// turn about its own direction, so that successive bends alternate planes.
Branch* MakeChild(const Branch& parent, Vec3 direction) {
  Branch* child = new (std::nothrow) Branch;
  if (!child) return nullptr;
  child->base = parent.tip;
  child->tip = parent.tip + direction;
  child->side = normalized(rotateAboutAxis(parent.side, normalized(direction), kQuarterTurn));
  child->depth = parent.depth + 1;
  return child;
}

}  // namespace

// Both child pointers are overwritten, so a root that still owns branches must go through
// FreeBranches first.
int PlantTree(Branch& root, float length) {
  root.base = {0, 0, 0};
  root.tip = {0, length, 0};
  root.side = {1, 0, 0};
  root.depth = 0;
  root.continuation = nullptr;
  root.sideBranch = nullptr;
  GrowBranch(root);
  return 1;
}

// The side stays a unit vector at right angles to the branch, so the turns keep its length and
// only the factors shorten it. From a root of 3 the continuations measure 2.4, 1.92 and so on;
// only the first two branches reach the fork length.
void GrowBranch(Branch& branch) {
  const Vec3 d = branch.tip - branch.base;
  const float l = length(d);
  if (l < kShortestBranch || branch.depth > kDeepestParent) return;
  const Vec3 a = rotateAboutAxis(d, branch.side, kContinuationTurn) * 0.8f;
  const Vec3 b = rotateAboutAxis(d, branch.side, kSideTurn) * 0.5f;

  branch.continuation = MakeChild(branch, a);
  if (branch.continuation) GrowBranch(*branch.continuation);
  if (l >= kForkLength) {
    branch.sideBranch = MakeChild(branch, b);
    if (branch.sideBranch) GrowBranch(*branch.sideBranch);
  }
}

// Continuation before side branch: each leaf draws from the shared random sequence, so another
// order would give other leaves.
int EmitBranch(const Branch& branch, Mesh& mesh) {
  const Vec3 d = branch.tip - branch.base;
  const float l = length(d);
  AddTube(mesh, branch.base, d, 4, 0.2f * std::sqrt(l), false, Color4{1, 1, 1, 1});
  if (!branch.sideBranch) {
    SelectSurface(mesh, 1);
    const Vec3 leafNormal = randomDirection();
    AddLeaf(mesh, branch.base, normalized(branch.side), leafNormal, 1.5f);
    // Back to wood, or the next tube would land on the leaf surface.
    SelectSurface(mesh, 0);
  }
  if (branch.continuation) EmitBranch(*branch.continuation, mesh);
  if (branch.sideBranch) EmitBranch(*branch.sideBranch, mesh);
  return 1;
}

void FreeBranches(Branch& branch) {
  if (branch.continuation) {
    FreeBranches(*branch.continuation);
    delete branch.continuation;
    branch.continuation = nullptr;
  }
  if (branch.sideBranch) {
    FreeBranches(*branch.sideBranch);
    delete branch.sideBranch;
    branch.sideBranch = nullptr;
  }
}

int BuildTree(Mesh& mesh) {
  Branch root;
  PlantTree(root, kRootLength);
  EmitBranch(root, mesh);

  SetSurfaceFlags(mesh, true, false, false);
  SortBySurface(mesh);
  SelectSurface(mesh, 0);
  // Growth used unscaled lengths; the trunk of 3 becomes 0.9 here. Each surface needs its own
  // call.
  ScaleSurface(mesh, kTreeScale, kTreeScale, kTreeScale);
  SetSurfaceMaterial(mesh, Material(Color4{0.6f, 0.37f, 0.35f, 1.0f}));
  SelectSurface(mesh, 1);
  ScaleSurface(mesh, kTreeScale, kTreeScale, kTreeScale);
  SetSurfaceMaterial(mesh, Material(Color4{0.3f, 1.0f, 0.3f, 1.0f}));
  SetTwoSided(mesh, true);

  FreeBranches(root);
  return 1;
}
