// WGL through host.h on a real window of this process: the saver's pixel
// format request gives a double-buffered RGBA context, and text queued on
// the window's own context shows in the presented frame, drawn over it just
// before the swap.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/host.h"
#include "render/gl.h"
#include "screen_capture.h"

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

class WglWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = PlainProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KorvellaTestGL";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "KorvellaTestGL", "gl", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    dc_ = Win_GetDC(window_);
    const PixelFormatRequest request{true, true, true, true, 32, 32, 0, 0, 0, 0};
    const int format = GLimp_ChoosePixelFormat(dc_, &request);
    ASSERT_NE(format, 0);
    ASSERT_TRUE(GLimp_SetPixelFormat(dc_, format, &request));
    PIXELFORMATDESCRIPTOR chosen{};
    DescribePixelFormat(dc_, format, sizeof chosen, &chosen);
    EXPECT_TRUE(chosen.dwFlags & PFD_DOUBLEBUFFER);
    EXPECT_TRUE(chosen.dwFlags & PFD_SUPPORT_OPENGL);
    EXPECT_EQ(chosen.iPixelType, PFD_TYPE_RGBA);
    context_ = GLimp_CreateContext(dc_);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(GLimp_MakeCurrent(dc_, context_));
  }
  void TearDown() override {
    GLimp_MakeCurrent(dc_, nullptr);
    GLimp_DeleteContext(context_);
    if (window_) DestroyWindow(window_);
  }

  // White pixels of the presented frame inside the rectangle, as the screen
  // shows them; the window sits at the screen's origin.
  int WhiteIn(int x, int y, int width, int height) {
    glFinish();
    const std::vector<unsigned char> pixels = CaptureScreen(RECT{x, y, x + width, y + height});
    int white = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
      if (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200) ++white;
    return white;
  }

  static constexpr int kWidth = 200, kHeight = 100;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HostGLContext* context_ = nullptr;
};

TEST_F(WglWindow, QueuedTextShowsInThePresentedFrameOnly) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Dc_SetTextColor(dc_, 255, 255, 255);
  Dc_SetBkModeTransparent(dc_);
  Dc_TextOut(dc_, 20, 20, "88", 2);
  GLimp_SwapBuffers(dc_);
  EXPECT_GT(WhiteIn(20, 20, 20, 16), 20) << "no text where it was queued";
  EXPECT_EQ(WhiteIn(100, 50, 100, 50), 0);

  // The queue empties at the swap: the next frame has no text of its own.
  glClear(GL_COLOR_BUFFER_BIT);
  GLimp_SwapBuffers(dc_);
  EXPECT_EQ(WhiteIn(0, 0, kWidth, kHeight), 0);
}

}  // namespace
