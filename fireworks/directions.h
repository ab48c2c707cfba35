// Burst directions. Both draw from the one generator, in the listed order.
#pragma once

#include "math/vec.h"

Vec3 randomDirection();  // two draws: polar about z, then azimuth
// Speed in [speedMin, speedMax], angle from `direction` in [angleMin, angleMax],
// a uniform turn about it. Three draws: speed, deviation, turn.
Vec3 coneDirection(Vec3 direction, float speedMin, float speedMax, float angleMin, float angleMax);
