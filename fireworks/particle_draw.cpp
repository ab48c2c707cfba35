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
inline void writeStrip(SpriteStrip& strip, Vec3 p, Vec3 v0, Vec3 v1, Vec3 v2, Vec3 v3, Vec3 colour) {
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
void drawFlare(SpriteBatch& batch, const SpriteFrame& frame, Vec3 point, float scale, Vec3 colour, float factor) {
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

inline int buildStrips(const Particle& p, int index, const SpriteFrame& frame, SpriteStrip* out, ParticleLook& look) {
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
      const float tailFactor = -1.0f - ((lifeLeft * growth) * 1.5f * acrossSpeed * (1.2f + rocket) * 3.0f);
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

int BuildParticleStrips(const Particle& p, int index, const SpriteFrame& frame, SpriteStrip* out, ParticleLook& look) {
  return buildStrips(p, index, frame, out, look);
}

namespace {

// What a particle's halo and flares start from, after its own strips.
struct Extras {
  float haloScale = 0;  // times the sprite
  Vec3 colour;          // the halo's colour, and the fading glow's flare's
};

Extras extrasOf(const Particle& p, const ParticleLook& look) {
  const ParticleStyle& style = *p.style;
  Extras x;
  x.colour = look.colour;
  if (!style.halo) return x;
  const float shedder = style.emitsTrail ? 1.0f : 0.0f;
  x.haloScale = (10.0f + 4.0f * shedder) * 1.7f;
  if (style.childCountMin != 0) {
    x.colour = 2.0f * x.colour;
    x.haloScale = 1.3f * x.haloScale;
  }
  if (style.emitsTrail) {
    x.colour = 1.4f * x.colour;
    x.haloScale = 1.3f * x.haloScale;
  }
  // The halo fades over the last quarter of the life.
  float fade = 4.0f * (p.life - p.age) / p.life;
  if (!std::isfinite(fade)) fade = 0.0f;
  x.colour = std::min(1.0f, fade) * x.colour;
  return x;
}

// Sends the halo strip when it may add light.
void sendHalo(SpriteBatch& batch, const SpriteFrame& frame, const Particle& p, const ParticleLook& look,
              const Extras& x) {
  const Vec3 haloHead = x.haloScale * look.head, haloSide = x.haloScale * look.side;
  const Vec3 haloColour = 0.2f * x.colour;
  const bool shows = !frame.skipInvisible ||
                     (AddsLight(haloColour) && MayShow(frame, p.position, x.haloScale * 0.707f * look.size));
  if (!shows || drawOmissions.halos) return;
  writeStrip(*ReserveStrips(batch, 1), p.position, haloHead, haloSide, -haloSide, -haloHead, haloColour);
  CommitStrips(batch, 1);
}

Color4 flareColour(Vec3 colour, float factor) {
  return Color4(factor * colour.x, factor * colour.y, factor * colour.z, 1.0f);
}

// Every particle in turn, each binding its textures and setting the flare's
// state as it comes: the reference order.
void drawInPoolOrder(const ParticlePool& pool, const SpriteFrame& frame, SpriteBatch& batch) {
  for (int i = 0; i < pool.count; ++i) {
    const Particle& p = pool.particles[i];
    if (!p.alive) continue;
    const ParticleStyle& style = *p.style;

    if (style.fadingGlow) bindSprites(batch, &bigGlowTexture);
    ParticleLook look;
    SpriteStrip* out = ReserveStrips(batch, 3);
    const int strips = buildStrips(p, i, frame, out, look);
    CommitStrips(batch, drawOmissions.glowStrips ? 0 : strips);
    const Extras x = extrasOf(p, look);

    if (style.halo) {
      bindSprites(batch, &bigGlowTexture);
      if (!drawOmissions.flares) drawFlare(batch, frame, p.position, 0.025f * x.haloScale, x.colour, 0.1f);
      sendHalo(batch, frame, p, look, x);
      bindSprites(batch, &glowTexture);
    }
    if (style.fadingGlow) {
      if (!drawOmissions.flares) drawFlare(batch, frame, p.position, 0.1f * look.size, x.colour, 0.5f);
      bindSprites(batch, &glowTexture);
    }
  }
  FlushSprites(batch);
}

bool hasFlares(const Particle& p) { return p.style->halo || p.style->fadingGlow; }

// The first particle whose flare is drawn, or the pool's count. A flare
// turns the depth test off for the rest of the pass.
int firstFlare(const ParticlePool& pool, const SpriteFrame& frame) {
  if (drawOmissions.flares) return pool.count;
  const Pose camera{frame.eye, frame.right, frame.up, frame.back};
  FlarePlace place;
  for (int i = 0; i < pool.count; ++i) {
    const Particle& p = pool.particles[i];
    if (p.alive && hasFlares(p) && PlaceLensFlare(p.position, camera, Color4(0, 0, 0, 1), place)) return i;
  }
  return pool.count;
}

// One texture's strips: the own strips of the particles in [ownFrom, ownTo)
// whose texture it is, and with the big glow the halos of [haloFrom, haloTo).
void sendStripRun(const ParticlePool& pool, const SpriteFrame& frame, SpriteBatch& batch, bool bigGlow, int ownFrom,
                  int ownTo, int haloFrom, int haloTo) {
  bindSprites(batch, bigGlow ? &bigGlowTexture : &glowTexture);
  const int from = std::min(ownFrom, haloFrom), to = std::max(ownTo, haloTo);
  for (int i = from; i < to; ++i) {
    const Particle& p = pool.particles[i];
    if (!p.alive) continue;
    const bool own = i >= ownFrom && i < ownTo && p.style->fadingGlow == bigGlow;
    const bool halo = bigGlow && p.style->halo && i >= haloFrom && i < haloTo;
    if (!own && !halo) continue;
    ParticleLook look;
    SpriteStrip* out = ReserveStrips(batch, 3);
    const int strips = buildStrips(p, i, frame, out, look);
    CommitStrips(batch, own && !drawOmissions.glowStrips ? strips : 0);
    if (halo) sendHalo(batch, frame, p, look, extrasOf(p, look));
  }
}

// The flares of the particles from `first` on, the rings first.
void sendFlareRuns(const ParticlePool& pool, const SpriteFrame& frame, SpriteBatch& batch, int first) {
  FlushSprites(batch);
  const Pose camera{frame.eye, frame.right, frame.up, frame.back};
  glPushMatrix();
  glLoadIdentity();
  // Fog and the scissor are put back by hand: an attribute push makes Mesa
  // keep a copy of every texture unit's state for good.
  const bool fog = glIsEnabled(GL_FOG), scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  FlareLimit limit;
  FlareLimit* limits = nullptr;
  if (drawShortcuts.limitFlares) {
    // On for the whole run: only the box changes from one element to the
    // next, which the driver keeps no copy of.
    ReadFlareLimit(limit);
    limits = &limit;
    glEnable(GL_SCISSOR_TEST);
  }
  SpriteStrip scratch[3];
  for (int ring = 1; ring >= 0; --ring) {
    limit.texture = ring ? &ringTexture : &bigGlowTexture;
    BindTexture(ring ? &ringTexture : &bigGlowTexture, true);
    for (int i = first; i < pool.count; ++i) {
      const Particle& p = pool.particles[i];
      if (!p.alive || !hasFlares(p)) continue;
      ParticleLook look;
      buildStrips(p, i, frame, scratch, look);
      const Extras x = extrasOf(p, look);
      FlarePlace place;
      if (p.style->halo && PlaceLensFlare(p.position, camera, flareColour(x.colour, 0.1f), place))
        SendLensFlareQuads(place, 0.025f * x.haloScale, ring == 1, limits);
      if (p.style->fadingGlow && PlaceLensFlare(p.position, camera, flareColour(x.colour, 0.5f), place))
        SendLensFlareQuads(place, 0.1f * look.size, ring == 1, limits);
    }
  }
  if (fog) glEnable(GL_FOG);
  if (!scissor) glDisable(GL_SCISSOR_TEST);
  glScissor(box[0], box[1], box[2], box[3]);
  glPopMatrix();
}

}  // namespace

void DrawParticles(const ParticlePool& pool, const SpriteFrame& frame, SpriteBatch& batch) {
  if (!drawShortcuts.sortByState) {
    drawInPoolOrder(pool, frame, batch);
    return;
  }
  // Everything in the pass is added one to one and nothing writes depth, so
  // saturating sums of non-negative terms come out the same in any order:
  // each run of one state takes all its strips or flares. Only the depth
  // test changes what a strip adds, and it is on up to the first flare drawn
  // (that particle's own strips included) and off after it.
  const int first = firstFlare(pool, frame);
  const int beforeOff = std::min(first + 1, pool.count);
  sendStripRun(pool, frame, batch, false, 0, beforeOff, 0, 0);
  sendStripRun(pool, frame, batch, true, 0, beforeOff, 0, first);
  if (first < pool.count) {
    sendFlareRuns(pool, frame, batch, first);
    sendStripRun(pool, frame, batch, false, beforeOff, pool.count, beforeOff, beforeOff);
    sendStripRun(pool, frame, batch, true, beforeOff, pool.count, first, pool.count);
  }
  bindSprites(batch, &glowTexture);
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
