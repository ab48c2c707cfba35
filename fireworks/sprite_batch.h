// The particle strips of one frame on their way to OpenGL. Every sprite is a
// four-vertex triangle strip; the batch either sends each strip at once in
// immediate mode (the reference path) or collects them and sends them as
// indexed triangles through client vertex arrays, which costs a fraction of
// the calls. Both emit the same triangles in the same order: the batch is
// flushed before every change of state that would affect what it holds.
#pragma once

// Texture coordinates are the same for every strip, (0, 0), (1, 0), (0, 1),
// (1, 1) in strip order, so they are not stored per vertex.
struct SpriteVertex {
  float r, g, b;
  float x, y, z;
};

// One strip: vertex 0, 1, 2, 3 in strip order, all in the same colour.
struct SpriteStrip {
  SpriteVertex v[4];
};

// 16384 strips keep every index of a batch within 16 bits.
constexpr int kSpriteBatchStrips = 16384;
constexpr float kStripTexCoords[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};

struct SpriteBatch {
  SpriteStrip strips[kSpriteBatchStrips];
  int count = 0;
  bool immediate = false;
  bool discard = false;  // drop the strips at a flush: measures generation alone
  // Above zero: after about this many strips the batch is sent and OpenGL
  // flushed, so that the rasteriser's threads start on them while the rest
  // of the frame is built and sent.
  int flushEvery = 0;
  int sentSinceFlush = 0;
};

// Sends whatever is pending; the batch is empty afterwards.
void FlushSprites(SpriteBatch& batch);

// Room for n more strips (n <= 4), flushing first when the batch is full.
inline SpriteStrip* ReserveStrips(SpriteBatch& batch, int n) {
  const int room = batch.flushEvery > 0 && batch.flushEvery - batch.sentSinceFlush < kSpriteBatchStrips
                       ? batch.flushEvery - batch.sentSinceFlush
                       : kSpriteBatchStrips;
  if (batch.count + n > room) FlushSprites(batch);
  return batch.strips + batch.count;
}

// The first n of the strips just reserved are finished.
inline void CommitStrips(SpriteBatch& batch, int n) {
  batch.count += n;
  if (batch.immediate) FlushSprites(batch);
}

extern SpriteBatch spriteBatch;
