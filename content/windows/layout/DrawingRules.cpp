#include "content/windows/layout/DrawingRules.h"

#include <algorithm>

namespace windows {

namespace {

int Channel(DWORD value, int shift) { return static_cast<int>((value >> shift) & 0xFFu); }

bool InRange(int value, int low, int tolerance) {
  return value >= low && value <= std::min(low + tolerance, 255);
}

RECT Rect(LONG left, LONG top, LONG right, LONG bottom) { return RECT{left, top, right, bottom}; }
LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

} // namespace

COLORREF ShadeColor(COLORREF colour, int delta) {
  auto shift = [&](int byteShift) {
    return static_cast<DWORD>((Channel(colour, byteShift) + delta) & 0xFF) << byteShift;
  };
  return shift(0) | shift(8) | shift(16);
}

bool IsKeyTransparent(std::uint32_t argb, COLORREF key, DWORD tolerance) {
  // Memory order of a pixel is blue, green, red: the key's bytes meet them in that order.
  const int blue = Channel(argb, 0);
  const int green = Channel(argb, 8);
  const int red = Channel(argb, 16);
  return InRange(blue, Channel(key, 0), Channel(tolerance, 0)) &&
         InRange(green, Channel(key, 8), Channel(tolerance, 8)) &&
         InRange(red, Channel(key, 16), Channel(tolerance, 16));
}

void ForEachOpaqueRun(const CWMImage& image, COLORREF key, DWORD tolerance,
                      const std::function<void(int, int, int)>& run) {
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint32_t* row = image.Bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width());
    int x = 0;
    while (x < image.Width()) {
      while (x < image.Width() && IsKeyTransparent(row[x], key, tolerance)) ++x;
      const int start = x;
      while (x < image.Width() && !IsKeyTransparent(row[x], key, tolerance)) ++x;
      if (x > start) run(start, y, x);
    }
  }
}

std::array<RECT, kFramePieceCount> FramePieceSources(const FrameMetrics& m, int W, int H) {
  const int m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6];
  const int m7 = m[7], m8 = m[8], m9 = m[9], m10 = m[10], m11 = m[11];
  std::array<RECT, kFramePieceCount> p{};
  p[kPieceTopLeft] = Rect(0, 0, m1, m0);
  p[kPieceTopRight] = Rect(W - m3, 0, W, m0);
  p[kPieceTopFiller] = Rect(m1 - 1, 0, m1, m0);
  p[kPieceLeftUpper] = Rect(0, m0, m5, m0 + m2);
  p[kPieceRightUpper] = Rect(W - m6, m0, W, m0 + m4);
  p[kPieceLeftFiller] = Rect(0, m0 + m2 - 1, m5, m0 + m2);
  p[kPieceRightFiller] = Rect(W - m6, m0 + m4 - 1, W, m0 + m4);
  p[kPieceLeftLower] = Rect(0, H - m7 - m9, m5, H - m7);
  p[kPieceRightLower] = Rect(W - m6, H - m7 - m11, W, H - m7);
  p[kPieceBottomLeft] = Rect(0, H - m7, m8, H);
  p[kPieceBottomRight] = Rect(W - m10, H - m7, W, H);
  p[kPieceBottomFiller] = Rect(m8 - 1, H - m7, m8, H);
  return p;
}

std::vector<FrameDraw> FrameDrawSteps(const FrameMetrics& m, int w, int h, bool captionOnly,
                                      const std::array<RECT, kFramePieceCount>& pieces) {
  const int m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6];
  const int m7 = m[7], m8 = m[8], m9 = m[9], m10 = m[10], m11 = m[11];
  auto at = [&](FramePiece piece, LONG x, LONG y) {
    const RECT& s = pieces[piece];
    return FrameDraw{piece, Rect(x, y, x + Width(s), y + Height(s))};
  };
  auto widthOf = [&](FramePiece piece) { return Width(pieces[piece]); };
  auto heightOf = [&](FramePiece piece) { return Height(pieces[piece]); };
  std::vector<FrameDraw> steps;
  steps.push_back(at(kPieceTopLeft, 0, 0));
  steps.push_back(at(kPieceTopRight, w - widthOf(kPieceTopRight), 0));
  steps.push_back({kPieceTopFiller, Rect(m1, 0, w - m3, m0)});
  if (captionOnly) return steps;
  steps.push_back({kPieceBottomFiller, Rect(m8, h - m7, w - m10, h)});
  steps.push_back({kPieceLeftFiller, Rect(0, m0 + m2, m5, h - m7 - m9)});
  steps.push_back({kPieceRightFiller, Rect(w - m6, m0 + m4, w, h - m7 - m11)});
  steps.push_back(at(kPieceLeftUpper, 0, m0));
  steps.push_back(at(kPieceRightUpper, w - widthOf(kPieceRightUpper), m0));
  steps.push_back(at(kPieceBottomLeft, 0, h - m7));
  steps.push_back(at(kPieceBottomRight, w - widthOf(kPieceBottomRight), h - m7));
  steps.push_back(at(kPieceRightLower, w - widthOf(kPieceRightLower), h - m7 - heightOf(kPieceRightLower)));
  steps.push_back(at(kPieceLeftLower, 0, h - m7 - heightOf(kPieceLeftLower)));
  return steps;
}

BackdropSource BackdropSourceFor(const RECT& child, int parentHeight, int pictureWidth,
                                 int pictureHeight, bool bottomAligned) {
  BackdropSource result;
  result.source = child;
  if (bottomAligned) {
    const LONG shift = parentHeight - pictureHeight;
    result.source.top -= shift;
    result.source.bottom -= shift;
  }
  const LONG limit = pictureWidth - 40;
  if (result.source.right > limit) {
    result.stretchedWidth = result.source.right - std::max(limit, result.source.left);
    result.source.right = std::max(limit, result.source.left);
  }
  return result;
}

} // namespace windows
