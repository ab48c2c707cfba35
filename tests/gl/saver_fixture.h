// A saver window on the headless host, with its own settings folder. Undoes
// what a start-up left in the global saver state and the global Renderer.
#pragma once

#include "headless/settings_fixture.h"
#include "platform/headless/headless.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "saver/saver.h"

class SaverWindowTest : public SettingsFileTest {
 protected:
  void SetUp() override {
    SettingsFileTest::SetUp();
    Headless_ResetSession();
    saver = SaverState{};
    quality = QualityProfile{};
  }
  void TearDown() override {
    // What WM_DESTROY would release, for tests that end before it.
    if (saver.previewDC) Dc_DeleteMemory(saver.previewDC);
    if (saver.previewBitmap) Res_DeleteBitmap(saver.previewBitmap);
    saver.previewDC = nullptr;
    saver.previewBitmap = nullptr;
    GLimp_MakeCurrent(nullptr, nullptr);
    if (renderer.context.rc) GLimp_DeleteContext(renderer.context.rc);
    renderer.context = RenderContext{};
    renderer.formatRequested = false;
    Headless_DestroyWindow(window_);
    window_ = nullptr;
    Headless_ResetSession();
    SettingsFileTest::TearDown();
  }

  // A saver window on a screen of this size (the whole screen, or a preview
  // child of the given size) that has had WM_CREATE with this settings file.
  HWND Start(int screenWidth, int screenHeight, int previewWidth = 0, int previewHeight = 0,
             const char* file = nullptr) {
    if (file) WriteFile(file);
    HeadlessScreen screen;
    screen.width = screenWidth;
    screen.height = screenHeight;
    window_ = Headless_CreateWindow(screen, previewWidth, previewHeight);
    EXPECT_EQ(ScreenSaverProc(window_, WM_CREATE, 0, 0), 1);
    return window_;
  }

  HWND window_ = nullptr;
};

inline void ExpectColour(GLenum name, float r, float g, float b, float a) {
  GLfloat c[4] = {-1, -1, -1, -1};
  glGetFloatv(name, c);
  EXPECT_FLOAT_EQ(c[0], r) << name;
  EXPECT_FLOAT_EQ(c[1], g) << name;
  EXPECT_FLOAT_EQ(c[2], b) << name;
  EXPECT_FLOAT_EQ(c[3], a) << name;
}

inline GLint GetInt(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}
