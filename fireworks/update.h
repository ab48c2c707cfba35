// Advances and draws every particle of the pool, once per frame, with the
// model-view matrix set to the camera's view.
#pragma once

void UpdateAndDraw(float dt);

// CPU time of the last call's passes, for the benchmark.
struct ParticlePassTimes {
  double updateMs = 0, drawMs = 0;
};
extern ParticlePassTimes lastParticlePassTimes;
