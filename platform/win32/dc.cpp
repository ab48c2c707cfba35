// Bitmap resources, memory contexts and text output of host.h on Win32. The
// bitmaps are the module's own resources, loaded as device-independent
// sections; the text is queued per window context and drawn over the frame
// by the shared overlay before the swap.
#include "platform/common/text_overlay.h"
#include "platform/win32/win32_local.h"

namespace {

// The saver window and a test's window at most hold a queue at once.
struct QueueSlot {
  HDC dc = nullptr;
  HWND window = nullptr;
  TextQueue queue;
};
QueueSlot queues[4];

}  // namespace

TextQueue* QueueOf(HDC dc) {
  if (!dc) return nullptr;
  for (QueueSlot& slot : queues)
    if (slot.dc == dc) return &slot.queue;
  // Only a window's own context keeps text until the swap.
  const HWND window = WindowFromDC(dc);
  if (!window) return nullptr;
  for (QueueSlot& slot : queues) {
    if (slot.dc) continue;
    slot.dc = dc;
    slot.window = window;
    slot.queue = TextQueue{};
    return &slot.queue;
  }
  return nullptr;
}

void ForgetQueue(HWND window) {
  for (QueueSlot& slot : queues)
    if (slot.window == window) slot = QueueSlot{};
}

void Dc_SetTextColor(HDC dc, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (TextQueue* queue = QueueOf(dc)) QueueTextColor(*queue, red, green, blue);
}

void Dc_SetBkModeTransparent(HDC dc) {
  if (TextQueue* queue = QueueOf(dc)) QueueTransparentText(*queue);
}

void Dc_TextOut(HDC dc, int x, int y, const char* text, int length) {
  if (TextQueue* queue = QueueOf(dc)) QueueText(*queue, x, y, text, length);
}

void DrawTextOverlay(HDC dc, int windowWidth, int windowHeight) {
  if (TextQueue* queue = QueueOf(dc)) DrawTextQueue(*queue, windowWidth, windowHeight);
}

void ClearTextQueue(HDC dc) {
  if (TextQueue* queue = QueueOf(dc)) ClearTextQueue(*queue);
}

HostBitmap* Res_LoadBitmap(int id) {
  const HINSTANCE module = library.instance ? library.instance : GetModuleHandleA(nullptr);
  return static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void Res_DeleteBitmap(HostBitmap* bitmap) {
  if (bitmap) DeleteObject(bitmap);
}

HDC Dc_CreateMemory() { return CreateCompatibleDC(nullptr); }

void Dc_DeleteMemory(HDC memory) {
  if (memory) DeleteDC(memory);
}

void Dc_SelectBitmap(HDC memory, HostBitmap* bitmap) {
  if (memory && bitmap) SelectObject(memory, bitmap);
}

void Dc_GetBitmapSize(HDC memory, int* width, int* height) {
  BITMAP info{};
  const HGDIOBJ selected = memory ? GetCurrentObject(memory, OBJ_BITMAP) : nullptr;
  if (!selected || !GetObjectA(selected, sizeof info, &info)) info = BITMAP{};
  if (width) *width = info.bmWidth;
  if (height) *height = info.bmHeight;
}

std::uint32_t Dc_GetPixel(HDC memory, int x, int y) { return GetPixel(memory, x, y); }

void Dc_BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY) {
  BitBlt(target, x, y, width, height, source, sourceX, sourceY, SRCCOPY);
}
