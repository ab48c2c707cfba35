// Random directions, shared by the bursts and the tree's leaves. Every draw
// comes from the one generator, in the listed order.
#pragma once

#include "math/vec.h"

// One draw in [lo, hi], both ends reachable. The product is taken as
// draw x 1/32767, then x (hi - lo); randomRange multiplies the width first,
// and the two round differently.
float uniformDraw(float lo, float hi);

Vec3 randomDirection();  // two draws: polar about z, then azimuth
