#include "fireworks/sprite_batch.h"

#include <cstddef>

#include "render/gl.h"

SpriteBatch spriteBatch;

namespace {

// The strip (0, 1, 2, 3) as the two triangles a strip makes, in its winding:
// (0, 1, 2) and (2, 1, 3), and the strips' texture coordinates. The same for
// every batch, so built once.
struct StripIndices {
  GLushort values[kSpriteBatchStrips * 6];
  GLfloat texCoords[kSpriteBatchStrips * 4][2];
  StripIndices() {
    for (int k = 0; k < kSpriteBatchStrips * 4; ++k) {
      texCoords[k][0] = kStripTexCoords[k % 4][0];
      texCoords[k][1] = kStripTexCoords[k % 4][1];
    }
    for (int s = 0; s < kSpriteBatchStrips; ++s) {
      // Strip s owns vertices 4s to 4s + 3, so strip 2 gives 8, 9, 10 and 10, 9, 11. The last
      // strip starts at 65532 and ends at 65535, the largest value a GLushort holds.
      const GLushort b = static_cast<GLushort>(4 * s);
      GLushort* o = values + 6 * s;
      o[0] = b;
      o[1] = static_cast<GLushort>(b + 1);
      o[2] = static_cast<GLushort>(b + 2);
      o[3] = static_cast<GLushort>(b + 2);
      o[4] = static_cast<GLushort>(b + 1);
      o[5] = static_cast<GLushort>(b + 3);
    }
  }
};
const StripIndices stripIndices;

void sendImmediate(const SpriteBatch& batch) {
  for (int s = 0; s < batch.count; ++s) {
    const SpriteVertex* v = batch.strips[s].v;
    glColor3f(v[0].r, v[0].g, v[0].b);
    glBegin(GL_TRIANGLE_STRIP);
    for (int k = 0; k < 4; ++k) {
      glTexCoord2f(kStripTexCoords[k][0], kStripTexCoords[k][1]);
      glVertex3f(v[k].x, v[k].y, v[k].z);
    }
    glEnd();
  }
}

void sendArrays(const SpriteBatch& batch) {
  const SpriteVertex* first = batch.strips[0].v;
  constexpr GLsizei stride = sizeof(SpriteVertex);
  // The arrays' switches are put back by hand: a client attribute push
  // makes Mesa keep a copy of a whole vertex array object for good.
  const GLenum arrays[4] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY};
  GLboolean wasOn[4];
  for (int k = 0; k < 4; ++k) wasOn[k] = glIsEnabled(arrays[k]);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, &first->x);
  glTexCoordPointer(2, GL_FLOAT, 0, stripIndices.texCoords);
  glColorPointer(3, GL_FLOAT, stride, &first->r);
  glDrawElements(GL_TRIANGLES, batch.count * 6, GL_UNSIGNED_SHORT, stripIndices.values);
  for (int k = 0; k < 4; ++k) {
    if (wasOn[k])
      glEnableClientState(arrays[k]);
    else
      glDisableClientState(arrays[k]);
  }
  // The current colour is left as the last strip's, as immediate mode leaves it.
  const SpriteVertex& last = batch.strips[batch.count - 1].v[3];
  glColor3f(last.r, last.g, last.b);
}

}  // namespace

void FlushSprites(SpriteBatch& batch) {
  if (batch.count == 0) return;
  if (!batch.discard) {
    if (batch.immediate)
      sendImmediate(batch);
    else
      sendArrays(batch);
  }
  // ReserveStrips subtracts this from flushEvery: with 4000 and 3000 already sent, the next batch
  // has room for 1000.
  batch.sentSinceFlush += batch.count;
  batch.count = 0;
  if (batch.flushEvery > 0 && batch.sentSinceFlush >= batch.flushEvery) {
    glFlush();
    batch.sentSinceFlush = 0;
  }
}
