// Advances and draws every particle of the pool, once per frame, with the
// model-view matrix set to the camera's view.
#pragma once

#include "math/pose.h"

// The sprites face the camera, and the flares are placed from it.
void UpdateAndDraw(float dt, const Pose& camera);

// CPU time (of the calling thread) of the last call's passes: the update,
// and the drawing from the light pass on.
struct ParticlePassTimes {
  double updateMs = 0, drawMs = 0;
};
extern ParticlePassTimes lastParticlePassTimes;

// Most trail particles one particle sheds in one step. A one-second step of
// the densest trail sheds 300; the bound keeps a style without a usable
// interval from looping for ever.
constexpr int kMaxTrailsPerStep = 1000;

// The update pass alone, for the tests and the benchmark.
void UpdateParticles(float dt);
