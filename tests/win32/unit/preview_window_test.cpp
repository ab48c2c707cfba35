// The preview in one process, as Screen Saver Settings shows it: the saver
// window is a child filling its parent, shows bitmap 105 at (25, 10), and
// ends when the parent goes.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/win32/win32_local.h"
#include "resources/resource_ids.h"

namespace {

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

struct Watch {
  HWND parent = nullptr;
  std::atomic<HWND> child{nullptr};
  RECT childClient{};
  int matching = 0, compared = 0;
};

// From another thread: finds the child, compares the picture on the screen
// with the bitmap, then closes the parent.
void WatchPreview(Watch* watch) {
  HBITMAP picture = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_PREVIEW), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  HDC memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, picture);
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 20000) {
    Sleep(50);
    HWND child = FindWindowExA(watch->parent, nullptr, "WindowsScreenSaverClass", nullptr);
    if (!child) continue;
    watch->child = child;
    GetClientRect(child, &watch->childClient);
    // The parent's context sees what its child drew there.
    HDC screen = GetDC(watch->parent);
    int matching = 0, compared = 0;
    for (int y = 0; y < 100; y += 9)
      for (int x = 0; x < 100; x += 9, ++compared)
        if (GetPixel(screen, 25 + x, 10 + y) == GetPixel(memory, x, y)) ++matching;
    ReleaseDC(watch->parent, screen);
    watch->matching = matching;
    watch->compared = compared;
    if (matching == compared) break;
  }
  DeleteDC(memory);
  DeleteObject(picture);
  PostMessageA(watch->parent, WM_CLOSE, 0, 0);
}

TEST(PreviewWindow, FillsItsParentShowsThePictureAndEndsWithIt) {
  WNDCLASSA parentClass{};
  parentClass.lpfnWndProc = ParentProc;
  parentClass.hInstance = GetModuleHandleA(nullptr);
  parentClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  parentClass.lpszClassName = "KorvellaTestParent";
  RegisterClassA(&parentClass);
  // The size of the preview pane of Screen Saver Settings.
  Watch watch;
  watch.parent = CreateWindowExA(0, "KorvellaTestParent", "preview", WS_POPUP | WS_VISIBLE, 40, 30, 152, 112, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(watch.parent, nullptr);

  library = ScreenSaverLibrary{};
  library.instance = GetModuleHandleA(nullptr);
  library.mode = SaverMode::Preview;
  library.parent = watch.parent;
  std::thread watcher(WatchPreview, &watch);
  const int status = RunSaverWindow();
  watcher.join();

  EXPECT_EQ(status, 0);
  ASSERT_NE(watch.child.load(), nullptr) << "no preview window inside the parent";
  EXPECT_EQ(watch.childClient.right, 152);
  EXPECT_EQ(watch.childClient.bottom, 112);
  EXPECT_EQ(watch.matching, watch.compared) << "the picture is not at (25, 10)";
  EXPECT_GT(watch.compared, 0);
  EXPECT_FALSE(IsWindow(watch.parent));
  EXPECT_FALSE(IsWindow(watch.child.load()));
  library = ScreenSaverLibrary{};
}

}  // namespace
