// A current OpenGL context for the fireworks GL tests: an offscreen buffer of
// the given size on the headless host, the same for every test of a run.
#pragma once

bool MakeFireworksGLContext(int width, int height);
