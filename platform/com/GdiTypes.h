#pragma once
// The plain drawing records of the Windows-shaped interfaces: rectangles, points and colours.
// Drawing itself is Qt's; these only carry coordinates and colours across interfaces.

#include "platform/com/WinTypes.h"

/// A colour as 0x00BBGGRR: red in the low byte, then green, then blue; the high byte unused.
using COLORREF = DWORD;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
         (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF colour) { return static_cast<BYTE>(colour); }
constexpr BYTE GetGValue(COLORREF colour) { return static_cast<BYTE>(colour >> 8); }
constexpr BYTE GetBValue(COLORREF colour) { return static_cast<BYTE>(colour >> 16); }

/// A rectangle by its edges; right and bottom lie just outside it.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};

struct POINT {
  LONG x = 0;
  LONG y = 0;
};

/// Background modes of a device context.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
