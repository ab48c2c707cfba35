// Dialog 2003 keeps the face, size and charset it was drawn with where that
// face exists. Where the system substitutes another (a Western Windows
// without the Japanese supplemental fonts; wine takes DejaVu Sans), labels
// such as "Display Landscape" would be clipped: then every control takes the
// system's dialog font, MS Shell Dlg 2, at the largest of 8 and 7 points
// with which every label fits its control.
#include "platform/win32/win32_local.h"

#include <initializer_list>

namespace {

constexpr const wchar_t* kFallbackProperty = L"KorvellaDialogFont";

// The room a control leaves its text, in pixels: a check box or radio
// button's box and gap, a push button's edges, a group box's inset.
int TextRoom(HWND control) {
  RECT r{};
  GetClientRect(control, &r);
  wchar_t windowClass[32] = {};
  GetClassNameW(control, windowClass, 32);
  const LONG style = GetWindowLongW(control, GWL_STYLE);
  if (lstrcmpiW(windowClass, L"Button") != 0) return r.right;
  switch (style & BS_TYPEMASK) {
    case BS_AUTORADIOBUTTON:
    case BS_RADIOBUTTON:
    case BS_AUTOCHECKBOX:
    case BS_CHECKBOX:
      return r.right - GetSystemMetrics(SM_CXMENUCHECK) - 4;
    case BS_GROUPBOX:
      return r.right - 16;
    default:
      return r.right - 2 * GetSystemMetrics(SM_CXEDGE) - 4;
  }
}

}  // namespace

bool DialogLabelsFit(HWND dialog, HFONT font) {
  const HDC dc = GetDC(dialog);
  const HGDIOBJ old = SelectObject(dc, font);
  bool fit = true;
  for (HWND c = GetWindow(dialog, GW_CHILD); c && fit; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t windowClass[32] = {};
    GetClassNameW(c, windowClass, 32);
    const bool picture = lstrcmpiW(windowClass, L"Static") == 0 &&
                         (GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
    wchar_t text[128];
    const int n = GetWindowTextW(c, text, 128);
    SIZE size{};
    if (picture || n == 0 || !GetTextExtentPoint32W(dc, text, n, &size)) continue;
    fit = size.cx <= TextRoom(c);
  }
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  return fit;
}

void FitDialogFont(HWND dialog) {
  const HFONT drawn = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  if (!drawn || DialogLabelsFit(dialog, drawn)) return;
  const HDC dc = GetDC(dialog);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(dialog, dc);
  // The system's dialog font at its own 8 points; where the system stands in
  // a wider face for it too (wine without Tahoma takes DejaVu Sans), a point
  // smaller, so that the labels are whole if small.
  HFONT system = nullptr;
  for (int points : {8, 7}) {
    if (system) DeleteObject(system);
    system = CreateFontW(-MulDiv(points, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         L"MS Shell Dlg 2");
    if (!system || DialogLabelsFit(dialog, system)) break;
  }
  if (!system) return;
  SetPropW(dialog, kFallbackProperty, system);
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(system), FALSE);
}

void ForgetDialogFont(HWND dialog) {
  if (const HANDLE font = RemovePropW(dialog, kFallbackProperty)) DeleteObject(font);
}
