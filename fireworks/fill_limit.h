// The window boxes that a big additive sprite is limited to: outside them
// the sprite's texture is too dim, times its colour, to change a pixel, so
// the scissor test leaves those fragments unshaded. Unlike a smaller quad,
// the scissor changes no triangle: the fragments inside are computed exactly
// as before, and each band shades rows of its own.
#pragma once

#include "math/vec.h"

struct WindowBox {
  int x = 0, y = 0, width = 0, height = 0;
};

// The most bands DiscBands cuts a disc into.
constexpr int kMostBands = 4;

// Boxes, each a band of rows, that between them hold the projection of the
// disc of the given radius about centre on the plane facing the eye (eye
// coordinates, the plane at centre.z), widened by the same margin; the bands
// follow the disc's outline, about one per 64 pixels of its height, so
// fewer of the bounding square's corners are shaded. Returns how many, 0
// when the disc lies outside the viewport; -1 when the centre is too near
// the eye plane to bound it.
int DiscBands(Vec3 centre, float radius, const int (&viewport)[4], WindowBox (&bands)[kMostBands]);

// Turns the scissor test on for the box, or off.
void LimitFillTo(const WindowBox& box);
void EndFillLimit();
