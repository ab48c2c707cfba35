// Ten textured squares strung through the screen centre, in eye coordinates
// at a fixed depth; drawn for haloed and fading-glow particles.
#pragma once

#include "math/pose.h"
#include "math/vec.h"

struct Texture;

void DrawLensFlare(Vec3 point, Pose camera, float scale, Texture* glowTexture, Texture* ringTexture, Color4 colour);
// Where the flare of a point lies and its colour; false when the point is
// out of view and has none.
struct FlarePlace {
  float sx = 0, sy = 0;  // the line through the screen centre
  Color4 tint;
};
bool PlaceLensFlare(Vec3 point, Pose camera, Color4 colour, FlarePlace& place);
// How the flares' plane falls on the window, for limiting each element to
// the box where its texture, times its colour, can change a pixel: the
// projection and the viewport in force, and the texture being sent.
struct FlareLimit {
  float projection[16];
  int viewport[4];
  const Texture* texture = nullptr;
  int box[4];  // the scissor box last set
};
// Reads the projection and the viewport; no box is set yet.
void ReadFlareLimit(FlareLimit& limit);

// The flare's ring elements or its glow elements in its colour, with the
// state (texture, no depth test, no fog) and the identity model-view set.
// With a limit and the scissor test on, each element sets the scissor box to
// where it can add light, and an element that adds none is not sent.
void SendLensFlareQuads(const FlarePlace& place, float scale, bool ring, FlareLimit* limit = nullptr);
void DrawFlareElement(Vec3 point, float size, Pose frame, Texture* texture, Color4 colour);
// DrawFlareElement in parts, for several elements of one texture and colour
// in one run of state: Begin, a SendFlareQuad for each, End.
void BeginFlareElements(Texture* texture, Color4 colour);
void SendFlareQuad(Vec3 point, float size, Pose frame);
void EndFlareElements();
