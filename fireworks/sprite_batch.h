// The particle strips of one frame on their way to OpenGL. Every sprite is a
// four-vertex triangle strip; the batch either sends each strip at once in
// immediate mode (the reference path) or collects them and sends them as
// indexed triangles through client vertex arrays, which costs a fraction of
// the calls. Both emit the same triangles in the same order: the batch is
// flushed before every change of state that would affect what it holds.
#pragma once

struct SpriteVertex {
  float u, v;
  float r, g, b;
  float x, y, z;
};

// One strip: vertex 0, 1, 2, 3 in strip order, all in the same colour.
struct SpriteStrip {
  SpriteVertex v[4];
};

// 16384 strips keep every index of a batch within 16 bits.
constexpr int kSpriteBatchStrips = 16384;

struct SpriteBatch {
  SpriteStrip strips[kSpriteBatchStrips];
  int count = 0;
  bool immediate = false;
  bool discard = false;  // drop the strips at a flush: measures generation alone
};

// Room for n more strips (n <= 4), flushing first when the batch is full.
SpriteStrip* ReserveStrips(SpriteBatch& batch, int n);
// The first n of the strips just reserved are finished.
void CommitStrips(SpriteBatch& batch, int n);
// Sends whatever is pending; the batch is empty afterwards.
void FlushSprites(SpriteBatch& batch);

extern SpriteBatch spriteBatch;
