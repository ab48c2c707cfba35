// Window creation: settings, quality profile, mode decision, and the
// full-screen start-up of the context and the scene.
#include <GL/gl.h>

#include "frame/scene.h"
#include "landscape/terrain.h"
#include "math/random.h"
#include "render/renderer.h"
#include "resources/resource_ids.h"
#include "saver/saver.h"
#include "saver/settings.h"

namespace {

constexpr float kBaseParticleSize = 0.10714286f;  // 3/28

struct ProfileRow {
  int launchDivisor, shellComplexity, terrainDetail;
};

// Indexed by detail - 1 (LOW, MID, HIGH, MAXIMUM).
constexpr ProfileRow kProfiles[4] = {
    {10, 2, 20},
    {10, 3, 30},
    {20, 3, 40},
    {20, 6, 60},
};

void FillQualityProfile(int detail) {
  const ProfileRow& row = kProfiles[detail - 1];
  quality.launchDivisor = row.launchDivisor;
  quality.shellComplexity = row.shellComplexity;
  quality.terrainDetail = row.terrainDetail;
  if (detail == 4) quality.particleSizeScale *= 0.9f;
}

}  // namespace

LRESULT OnCreate(HWND window) {
  quality.particleSizeScale = kBaseParticleSize;
  LoadSettings();
  FillQualityProfile(settings.detail);

  saver.timerId = Win_SetTimer(window, 1, 50);

  HDC dc = Win_GetDC(window);
  saver.screenWidth = Dc_GetDeviceCaps(dc, HORZRES);
  saver.screenHeight = Dc_GetDeviceCaps(dc, VERTRES);
  saver.colorBits = Dc_GetDeviceCaps(dc, BITSPIXEL);
  Win_ReleaseDC(window, dc);

  saver.rect = Win_GetRect(window);

  // Loaded in both modes; only the preview shows it.
  saver.previewBitmap = Res_LoadBitmap(IDB_PREVIEW);
  saver.previewDC = Dc_CreateMemory();
  Dc_SelectBitmap(saver.previewDC, saver.previewBitmap);

  // Either edge reaching the screen's is enough to count as full screen.
  if (saver.rect.bottom != saver.screenHeight && saver.rect.right != saver.screenWidth) {
    saver.previewMode = true;
    return 1;
  }

  saver.previewMode = false;
  if (settings.half) {
    saver.rect.right = static_cast<int>(saver.rect.right * kHalfSizeFactor);
    saver.rect.bottom = static_cast<int>(saver.rect.bottom * kHalfSizeFactor);
  }
  const int width = saver.rect.right;
  const int height = saver.rect.bottom;
  InitFullScreen(window, width, height);

  // Centred; outside it the screen is only ever cleared.
  saver.viewport[0] = (saver.screenWidth - width) / 2;
  saver.viewport[1] = (saver.screenHeight - height) / 2;
  saver.viewport[2] = width;
  saver.viewport[3] = height;
  glViewport(saver.viewport[0], saver.viewport[1], saver.viewport[2], saver.viewport[3]);
  return 1;
}

void InitFullScreen(HWND window, int width, int height) {
  saver.windowDC = Win_GetDC(window);
  Init(renderer, saver.windowDC, width, height, saver.colorBits);

  // The landscape pass turns on what it needs each frame.
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glClearColor(0, 0, 0, 1);

  BuildTables();
  StartScene();
  BuildTerrain();
  // Unused; it moves the sequence on before the first shell is designed.
  randomRange(0, 1);
  Sys_ShowCursor(false);
}
