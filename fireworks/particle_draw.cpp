#include "fireworks/particle_draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "fireworks/lens_flare.h"
#include "fireworks/tables.h"
#include "math/pose.h"
#include "render/texture.h"
#include "saver/settings.h"

namespace {

inline void putVertex(SpriteVertex& o, Vec3 col, Vec3 p, Vec3 d) {
  o.r = col.x;
  o.g = col.y;
  o.b = col.z;
  o.x = p.x + d.x;
  o.y = p.y + d.y;
  o.z = p.z + d.z;
}

// The strip's vertices p + v0 .. p + v3 (texture coordinates (0, 0), (1, 0),
// (0, 1), (1, 1)).
inline void writeStrip(SpriteStrip& strip, Vec3 p, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, Vec3 col) {
  putVertex(strip.v[0], col, p, v0);
  putVertex(strip.v[1], col, p, v1);
  putVertex(strip.v[2], col, p, v2);
  putVertex(strip.v[3], col, p, v3);
}

void bindSprites(SpriteBatch& batch, Texture* texture) {
  FlushSprites(batch);
  BindTexture(texture);
}

// A flare is given in eye coordinates: drawn with the identity model-view.
void drawFlare(SpriteBatch& batch, Vec3 point, float scale, Vec3 col, float factor) {
  FlushSprites(batch);
  glPushMatrix();
  glLoadIdentity();
  DrawLensFlare(point, cameraPose, scale, &bigGlowTexture, &ringTexture,
                Color4(factor * col.x, factor * col.y, factor * col.z, 1.0f));
  glPopMatrix();
}

}  // namespace

float RemainingLife(const Particle& p) {
  const float r = (p.life - p.age) / p.life;
  return std::isfinite(r) ? r : 0.0f;
}

namespace {

inline int buildStrips(const Particle& p, int index, const SpriteFrame& frame, SpriteStrip* out,
                       ParticleLook& look) {
  const ParticleStyle& style = *p.style;
  float s = frame.sizeScale * style.size;

  float c = 1.0f;
  if (style.twinkles) {
    // Five swings a second, the phase 0.7 rad apart from one index to the next.
    int k = (70 * index + static_cast<int>(3140.0f * p.age)) % 628;
    if (k < 0) k += 628;
    c = (sineTable[k] + 1.0f) * 0.5f;
  }
  Vec3 col{c * p.colour.r, c * p.colour.g, c * p.colour.b};

  if (style.fadingGlow) {
    const float r = RemainingLife(p);
    s = 2.0f * r * s;
    col = r * col;
  }
  const float h = 0.707f * s;

  Vec3 a, b, tail;
  bool diamond = p.isTrail || style.emitsTrail || style.twinkles;
  if (!diamond) {
    const Vec3 n = frame.back;
    const Vec3 w = p.velocity - dot(p.velocity, n) * n;  // motion across the line of sight
    const float l = length(w);
    const float toHead = h / l;
    if (l > 0.0f && std::isfinite(toHead)) {
      const Vec3 e = toHead * w;
      const Vec3 f = cross(n, e);
      const float r = RemainingLife(p);
      const float k = std::min(std::max(p.age - 0.1f, 0.0f), 1.0f);
      const float m = style.childCountMin != 0 ? 1.0f : 0.0f;
      const float g = -1.0f - ((r * k) * 1.5f * l * (1.2f + m) * 3.0f);
      a = e;
      b = f;
      tail = g * e;
    } else {
      // No motion across the line of sight (at rest, or flying straight at
      // or away from the camera): a streak has no direction, so the particle
      // is drawn as a diamond.
      diamond = true;
    }
  }
  if (diamond) {
    a = h * frame.up;
    b = h * frame.right;
    tail = -a;
  }

  const Vec3 pos = p.position;
  writeStrip(out[0], pos, a, b, -b, tail, col);
  writeStrip(out[1], pos, 0.3f * a, 0.3f * b, -(0.3f * b), -(0.3f * a), col);
  int n = 2;
  if (!style.emitsTrail) {
    // Only particles moving towards the viewer brighten; for the others the
    // colour is negative and clamps to black.
    const float q = 0.5f * dot(frame.back, p.velocity);
    writeStrip(out[2], pos, a, b, -b, -a, q * col);
    n = 3;
  }
  look.size = s;
  look.colour = col;
  look.a = a;
  look.b = b;
  return n;
}

}  // namespace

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
    CommitStrips(batch, buildStrips(p, i, frame, out, look));
    Vec3 col = look.colour;

    if (style.halo) {
      const float e = style.emitsTrail ? 1.0f : 0.0f;
      float g = (10.0f + 4.0f * e) * 1.7f;
      bindSprites(batch, &bigGlowTexture);
      if (style.childCountMin != 0) {
        col = 2.0f * col;
        g = 1.3f * g;
      }
      if (style.emitsTrail) {
        col = 1.4f * col;
        g = 1.3f * g;
      }
      // The halo fades over the last quarter of the life.
      float f = 4.0f * (p.life - p.age) / p.life;
      if (!std::isfinite(f)) f = 0.0f;
      col = std::min(1.0f, f) * col;
      drawFlare(batch, p.position, 0.025f * g, col, 0.1f);
      const Vec3 ga = g * look.a, gb = g * look.b;
      writeStrip(*ReserveStrips(batch, 1), p.position, ga, gb, -gb, -ga, 0.2f * col);
      CommitStrips(batch, 1);
      bindSprites(batch, &glowTexture);
    }
    if (style.fadingGlow) {
      drawFlare(batch, p.position, 0.1f * look.size, col, 0.5f);
      bindSprites(batch, &glowTexture);
    }
  }
  FlushSprites(batch);
}

SpriteFrame CurrentSpriteFrame() {
  SpriteFrame frame;
  frame.right = cameraPose.right;
  frame.up = cameraPose.up;
  frame.back = cameraPose.back;
  frame.sizeScale = quality.particleSizeScale;
  return frame;
}
