#pragma once
// The drawing rules of skinned windows that need no graphics library: colour shading, which
// pixels a colour key makes transparent, the rows of opaque runs that make a window shape, and
// where the twelve pieces of a framed picture come from and go. [any thread]

#include "content/windows/skin/CWMImage.h"
#include "content/windows/skin/CWMSkinElements.h"

#include "platform/com/GdiTypes.h"

#include <array>
#include <functional>

namespace windows {

/// Each of red, green and blue shifted by `delta`, modulo 256 (no clamping).
COLORREF ShadeColor(COLORREF colour, int delta);

/// Whether `argb` (a pixel 0xAARRGGBB) is transparent under `key` (red in its low byte) and
/// `tolerance`: the key's low byte is matched against the pixel's blue, its middle byte
/// against green and its high byte against red, each range widened upwards only, to 255.
bool IsKeyTransparent(std::uint32_t argb, COLORREF key, DWORD tolerance);

/// Calls `run(x0, y, x1)` for every run of consecutive non-transparent pixels of each row,
/// top row first, left to right: the run covers x0 <= x < x1 of row y.
void ForEachOpaqueRun(const CWMImage& image, COLORREF key, DWORD tolerance,
                      const std::function<void(int x0, int y, int x1)>& run);

/// The twelve pieces of a framed picture.
enum FramePiece : int {
  kPieceTopLeft,
  kPieceTopRight,
  kPieceTopFiller,
  kPieceLeftUpper,
  kPieceRightUpper,
  kPieceLeftFiller,
  kPieceRightFiller,
  kPieceLeftLower,
  kPieceRightLower,
  kPieceBottomLeft,
  kPieceBottomRight,
  kPieceBottomFiller,
  kFramePieceCount
};

/// Where each piece is cut from a picture of `width` × `height` with `m`.
std::array<RECT, kFramePieceCount> FramePieceSources(const FrameMetrics& m, int width, int height);

/// One drawing step of a frame painted into (0, 0, w, h): a piece drawn into `target`
/// (stretched when `target` differs from the piece's size).
struct FrameDraw {
  FramePiece piece;
  RECT target;
};

/// The drawing steps in order; `captionOnly` keeps the top row only. The centre is never
/// painted. `pieceSize` gives each cut piece's width and height.
std::vector<FrameDraw> FrameDrawSteps(const FrameMetrics& m, int w, int h, bool captionOnly,
                                      const std::array<RECT, kFramePieceCount>& pieces);

/// A child's view of its parent's picture: the source rectangle in the picture (child
/// rectangle in parent coordinates, moved up by parentHeight − pictureHeight when bottom
/// aligned) cut at pictureWidth − 40, and the width that the column at pictureWidth − 40 is
/// stretched over to fill the rest.
struct BackdropSource {
  RECT source;
  int stretchedWidth = 0;
};
BackdropSource BackdropSourceFor(const RECT& childInParent, int parentHeight, int pictureWidth,
                                 int pictureHeight, bool bottomAligned);

} // namespace windows
