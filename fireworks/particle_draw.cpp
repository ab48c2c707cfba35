#include "fireworks/particle_draw.h"

#include <algorithm>
#include <cmath>

#include "fireworks/lens_flare.h"
#include "fireworks/tables.h"
#include "render/draw_switches.h"
#include "render/gl.h"
#include "render/texture.h"
#include "saver/settings.h"

namespace {

inline void putVertex(SpriteVertex& o, Vec3 colour, Vec3 p, Vec3 d) {
  o.r = colour.x;
  o.g = colour.y;
  o.b = colour.z;
  o.x = p.x + d.x;
  o.y = p.y + d.y;
  o.z = p.z + d.z;
}

// The strip's vertices p + v0 .. p + v3 (texture coordinates (0, 0), (1, 0),
// (0, 1), (1, 1)).
inline void writeStrip(SpriteStrip& strip, Vec3 p, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3,
                       Vec3 colour) {
  putVertex(strip.v[0], colour, p, v0);
  putVertex(strip.v[1], colour, p, v1);
  putVertex(strip.v[2], colour, p, v2);
  putVertex(strip.v[3], colour, p, v3);
}

void bindSprites(SpriteBatch& batch, Texture* texture) {
  FlushSprites(batch);
  BindTexture(texture);
}

// A flare is given in eye coordinates: drawn with the identity model-view.
void drawFlare(SpriteBatch& batch, const SpriteFrame& frame, Vec3 point, float scale, Vec3 colour,
               float factor) {
  FlushSprites(batch);
  glPushMatrix();
  glLoadIdentity();
  const Pose camera{frame.eye, frame.right, frame.up, frame.back};
  DrawLensFlare(point, camera, scale, &bigGlowTexture, &ringTexture,
                Color4(factor * colour.x, factor * colour.y, factor * colour.z, 1.0f));
  glPopMatrix();
}

}  // namespace

float RemainingLife(const Particle& p) {
  const float r = (p.life - p.age) / p.life;
  return std::isfinite(r) ? r : 0.0f;
}

namespace {

// Of the n strips in out, those that can change the picture, moved to the
// front in their order; returns how many.
int keepVisible(SpriteStrip* out, int n, Vec3 position, float reach, const SpriteFrame& frame) {
  if (!MayShow(frame, position, reach)) return 0;
  int kept = 0;
  for (int k = 0; k < n; ++k) {
    const SpriteVertex& v = out[k].v[0];
    if (!AddsLight(Vec3(v.r, v.g, v.b))) continue;
    if (kept != k) out[kept] = out[k];
    ++kept;
  }
  return kept;
}

inline int buildStrips(const Particle& p, int index, const SpriteFrame& frame, SpriteStrip* out,
                       ParticleLook& look) {
  const ParticleStyle& style = *p.style;
  float size = frame.sizeScale * style.size;

  float twinkle = 1.0f;
  if (style.twinkles) {
    // Five swings a second, the phase 0.7 rad apart from one index to the next.
    int sineIndex = (70 * index + static_cast<int>(3140.0f * p.age)) % 628;
    if (sineIndex < 0) sineIndex += 628;
    twinkle = (sineTable[sineIndex] + 1.0f) * 0.5f;
  }
  Vec3 colour{twinkle * p.colour.r, twinkle * p.colour.g, twinkle * p.colour.b};

  if (style.fadingGlow) {
    const float lifeLeft = RemainingLife(p);
    size = 2.0f * lifeLeft * size;
    colour = lifeLeft * colour;
  }
  const float armLength = 0.707f * size;  // of the head and the side vector

  Vec3 head, side, tail;
  bool diamond = p.isTrail || style.emitsTrail || style.twinkles;
  if (!diamond) {
    const Vec3 sight = frame.back;
    // The motion across the line of sight.
    const Vec3 across = p.velocity - dot(p.velocity, sight) * sight;
    const float acrossSpeed = length(across);
    const float toHead = armLength / acrossSpeed;
    if (acrossSpeed > 0.0f && std::isfinite(toHead)) {
      head = toHead * across;
      side = cross(sight, head);
      // tail = tailFactor x head, tailFactor at most -1: the tail lengthens
      // over the second after the first tenth of a second of age, with the
      // speed across the view and the life left, and more for a rocket.
      const float lifeLeft = RemainingLife(p);
      const float growth = std::min(std::max(p.age - 0.1f, 0.0f), 1.0f);
      const float rocket = style.childCountMin != 0 ? 1.0f : 0.0f;
      const float tailFactor =
          -1.0f - ((lifeLeft * growth) * 1.5f * acrossSpeed * (1.2f + rocket) * 3.0f);
      tail = tailFactor * head;
      look.reach = armLength * std::max(1.0f, std::fabs(tailFactor));
    } else {
      // No motion across the line of sight (at rest, or flying straight at
      // or away from the camera): a streak has no direction, so the particle
      // is drawn as a diamond.
      diamond = true;
    }
  }
  if (diamond) {
    head = armLength * frame.up;
    side = armLength * frame.right;
    tail = -head;
    look.reach = armLength;
  }

  const Vec3 position = p.position;
  writeStrip(out[0], position, head, side, -side, tail, colour);
  writeStrip(out[1], position, 0.3f * head, 0.3f * side, -(0.3f * side), -(0.3f * head), colour);
  int strips = 2;
  if (!style.emitsTrail) {
    // Only particles moving towards the viewer brighten; for the others the
    // colour is negative and clamps to black.
    const float glint = 0.5f * dot(frame.back, p.velocity);
    writeStrip(out[2], position, head, side, -side, -head, glint * colour);
    strips = 3;
  }
  look.size = size;
  look.colour = colour;
  look.head = head;
  look.side = side;
  if (frame.skipInvisible) strips = keepVisible(out, strips, p.position, look.reach, frame);
  return strips;
}

}  // namespace

bool MayShow(const SpriteFrame& frame, Vec3 point, float radius) {
  const Vec3 e = point - frame.eye;
  const float x = dot(e, frame.right), y = dot(e, frame.up), depth = -dot(e, frame.back);
  // Rounding in these sums and in the driver's transform is a few units in
  // the seventh digit; the margin is thousands of times more.
  const float m = 1.01f * radius + 1e-3f * (1.0f + std::fabs(depth) + std::fabs(x) + std::fabs(y));
  if (!(m < 1e30f)) return true;  // not a number or no bound: send it
  // The fixed frustum: |x| <= 0.4 depth, |y| <= 0.3 depth, depth 1 to 400.
  // The side planes' normals have lengths sqrt(1.16) and sqrt(1.09).
  if (std::fabs(x) - 0.4f * depth > 1.08f * m) return false;
  if (std::fabs(y) - 0.3f * depth > 1.05f * m) return false;
  if (depth < 1.0f - m || depth > 400.0f + m) return false;
  // Linear fog towards black: at and beyond its end the colour is black.
  if (frame.fogEnd > 0.0f && depth - m > frame.fogEnd) return false;
  return true;
}

int BuildParticleStrips(const Particle& p, int index, const SpriteFrame& frame, SpriteStrip* out,
                        ParticleLook& look) {
  return buildStrips(p, index, frame, out, look);
}

void DrawParticles(const ParticlePool& pool, const SpriteFrame& frame, SpriteBatch& batch) {
  for (int i = 0; i < pool.count; ++i) {
    const Particle& p = pool.particles[i];
    if (!p.alive) continue;
    const ParticleStyle& style = *p.style;

    if (style.fadingGlow) bindSprites(batch, &bigGlowTexture);
    ParticleLook look;
    SpriteStrip* out = ReserveStrips(batch, 3);
    const int strips = buildStrips(p, i, frame, out, look);
    CommitStrips(batch, drawOmissions.glowStrips ? 0 : strips);
    Vec3 colour = look.colour;

    if (style.halo) {
      const float shedder = style.emitsTrail ? 1.0f : 0.0f;
      float haloScale = (10.0f + 4.0f * shedder) * 1.7f;  // times the sprite
      bindSprites(batch, &bigGlowTexture);
      if (style.childCountMin != 0) {
        colour = 2.0f * colour;
        haloScale = 1.3f * haloScale;
      }
      if (style.emitsTrail) {
        colour = 1.4f * colour;
        haloScale = 1.3f * haloScale;
      }
      // The halo fades over the last quarter of the life.
      float fade = 4.0f * (p.life - p.age) / p.life;
      if (!std::isfinite(fade)) fade = 0.0f;
      colour = std::min(1.0f, fade) * colour;
      if (!drawOmissions.flares)
        drawFlare(batch, frame, p.position, 0.025f * haloScale, colour, 0.1f);
      const Vec3 haloHead = haloScale * look.head, haloSide = haloScale * look.side;
      const Vec3 haloColour = 0.2f * colour;
      const bool shows =
          !frame.skipInvisible ||
          (AddsLight(haloColour) && MayShow(frame, p.position, haloScale * 0.707f * look.size));
      if (shows && !drawOmissions.halos) {
        writeStrip(*ReserveStrips(batch, 1), p.position, haloHead, haloSide, -haloSide, -haloHead,
                   haloColour);
        CommitStrips(batch, 1);
      }
      bindSprites(batch, &glowTexture);
    }
    if (style.fadingGlow) {
      if (!drawOmissions.flares)
        drawFlare(batch, frame, p.position, 0.1f * look.size, colour, 0.5f);
      bindSprites(batch, &glowTexture);
    }
  }
  FlushSprites(batch);
}

SpriteFrame CurrentSpriteFrame(const Pose& camera) {
  SpriteFrame frame;
  frame.right = camera.right;
  frame.up = camera.up;
  frame.back = camera.back;
  frame.eye = camera.position;
  frame.sizeScale = quality.particleSizeScale;
  frame.skipInvisible = drawShortcuts.skipInvisible;
  frame.fogEnd = 0.0f;
  if (settings.land && frame.skipInvisible) {
    // The particle pass sets the fog's colour and end; the rest is read, as
    // only linear fog that starts before its end is black beyond the end.
    GLint mode = 0;
    GLfloat start = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    glGetFloatv(GL_FOG_START, &start);
    if (glIsEnabled(GL_FOG) && mode == GL_LINEAR && start < kParticleFogEnd) frame.fogEnd = kParticleFogEnd;
  }
  return frame;
}
