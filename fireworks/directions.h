// Burst directions. Both draw from the one generator, in the listed order.
#pragma once

#include "math/directions.h"  // randomDirection, shared with the tree
#include "math/vec.h"

// Speed in [speedMin, speedMax], angle from `direction` in [angleMin, angleMax],
// a uniform turn about it. Three draws: speed, deviation, turn.
Vec3 coneDirection(Vec3 direction, float speedMin, float speedMax, float angleMin, float angleMax);
