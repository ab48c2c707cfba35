// Ten textured squares strung through the screen centre, in eye coordinates
// at a fixed depth; drawn for haloed and fading-glow particles.
#pragma once

#include "math/pose.h"
#include "math/vec.h"

struct Texture;

void DrawLensFlare(Vec3 point, Pose camera, float scale, Texture* glowTexture, Texture* ringTexture,
                   Color4 colour);
void DrawFlareElement(Vec3 point, float size, Pose frame, Texture* texture, Color4 colour);
// DrawFlareElement in parts, for several elements of one texture and colour
// in one run of state: Begin, a SendFlareQuad for each, End.
void BeginFlareElements(Texture* texture, Color4 colour);
void SendFlareQuad(Vec3 point, float size, Pose frame);
void EndFlareElements();
