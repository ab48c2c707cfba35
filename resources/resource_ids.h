// Ids of the bitmap resources carried by the binaries.
#pragma once

enum ResourceId {
  IDB_PREVIEW = 105,   // 100x100, 8-bit palette: the preview picture
  IDB_TITLE = 121,     // 192x96, 8-bit palette: the dialog's title picture
  IDB_GLOW = 116,      // 64x64 radial glow
  IDB_BIG_GLOW = 125,  // 128x128 radial glow
  IDB_RING = 127,      // 128x128 soft ring
  IDB_GROUND = 123,    // 64x64 grey noise
  IDB_GRADIENT = 122,  // 64x64 purple-to-black, carried but never shown
  IDD_CONFIG = 2003,   // the configuration dialog
};
