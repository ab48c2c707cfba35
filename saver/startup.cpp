// Window creation: settings, quality profile, mode decision, and the
// full-screen start-up of the context and the scene.

#include <algorithm>

#include "frame/scene.h"
#include "landscape/terrain.h"
#include "math/random.h"
#include "render/gl.h"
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

// The drawing area's size: the window's, or 1/1.414 of it at half size.
void ScaleDrawingArea() {
  if (!settings.half) return;
  saver.rect.right = static_cast<int>(saver.rect.right * kHalfSizeFactor);
  saver.rect.bottom = static_cast<int>(saver.rect.bottom * kHalfSizeFactor);
}

// Centred on the screen; outside it the screen is only ever cleared. The
// projection is the same fixed frustum at every size, so only the viewport
// moves. After creation an unchanged one is left alone (the platform sends
// a size message right after creation too).
void PlaceDrawingArea(bool created) {
  const int width = saver.rect.right, height = saver.rect.bottom;
  const int viewport[4] = {(saver.screenWidth - width) / 2, (saver.screenHeight - height) / 2, width, height};
  if (!created && std::equal(viewport, viewport + 4, saver.viewport)) return;
  std::copy(viewport, viewport + 4, saver.viewport);
  glViewport(saver.viewport[0], saver.viewport[1], saver.viewport[2], saver.viewport[3]);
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
  ScaleDrawingArea();
  InitFullScreen(window, saver.rect.right, saver.rect.bottom);
  PlaceDrawingArea(true);
  return 1;
}

void OnSize(HWND window) {
  if (saver.previewMode || !saver.windowDC) return;  // nothing drawn at a size yet
  HDC dc = Win_GetDC(window);
  const int screenWidth = Dc_GetDeviceCaps(dc, HORZRES);
  const int screenHeight = Dc_GetDeviceCaps(dc, VERTRES);
  Win_ReleaseDC(window, dc);
  const HostRect rect = Win_GetRect(window);
  if (screenWidth <= 0 || screenHeight <= 0 || rect.right <= rect.left || rect.bottom <= rect.top) return;
  saver.screenWidth = screenWidth;
  saver.screenHeight = screenHeight;
  saver.rect = rect;
  ScaleDrawingArea();
  PlaceDrawingArea(false);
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
