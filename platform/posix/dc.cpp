// Text output on the POSIX hosts' device contexts: each carries its queue.
#include "platform/posix/dc.h"

void Dc_SetTextColor(HDC dc, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (dc) QueueTextColor(dc->text, red, green, blue);
}

void Dc_SetBkModeTransparent(HDC dc) {
  if (dc) QueueTransparentText(dc->text);
}

void Dc_TextOut(HDC dc, int x, int y, const char* text, int length) {
  if (dc) QueueText(dc->text, x, y, text, length);
}

void DrawTextOverlay(HDC dc, int windowWidth, int windowHeight) {
  if (dc) DrawTextQueue(dc->text, windowWidth, windowHeight);
}

void ClearTextQueue(HDC dc) {
  if (dc) ClearTextQueue(dc->text);
}
