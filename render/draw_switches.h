// Switches that only tests and benchmarks turn. The frames skip work that
// cannot change a pixel; turning a shortcut off sends everything, so a test
// can compare the two pictures bit for bit. Leaving a kind of drawing out
// changes the picture on purpose: it measures what that kind costs.
#pragma once

struct DrawShortcuts {
  // Sprites whose colour adds nothing under additive blending, and sprites
  // wholly outside the view, before the near plane or deep in black fog.
  bool skipInvisible = true;
  // Hands the landscape and every few thousand sprites to the rasteriser as
  // soon as they are sent, so that it works while the rest is prepared.
  bool flushEarly = true;
  // A removed light stays enabled with no colour rather than being disabled.
  // Mesa compiles and keeps a lit program for every set of enabled lights it
  // meets, and the pool's eight borrowed lights come and go in ever new sets:
  // disabled, they grew the driver's memory by a fifth in a quarter of an
  // hour. A dark light adds exactly zero to every lit vertex.
  bool darkenRemovedLights = true;
  // A lens flare's elements are sent a texture at a time, in one run of
  // state for each, instead of binding and setting state for every one.
  bool groupFlares = true;
  // The particle pass sends its strips and flares in a few runs, one for
  // each texture and state, instead of particle by particle: each change of
  // state costs the driver a stored copy of it in the frame's scene.
  bool sortByState = true;
  // With the pass sorted, each lens flare element shades only the scissor
  // box where its texture, times its colour, can change a pixel.
  bool limitFlares = true;
};

struct DrawOmissions {
  bool landscape = false;
  bool glowStrips = false;  // the particles' own strips: main, core and glint
  bool halos = false;
  bool flares = false;
};

extern DrawShortcuts drawShortcuts;
extern DrawOmissions drawOmissions;

// Sends every sprite strip on its own in immediate mode instead of batching
// them into client vertex arrays. The pictures are the same; the batches are
// many times cheaper to send.
extern bool particleImmediateMode;
