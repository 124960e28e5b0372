#pragma once
// The drawing primitives of the skinned windows on Qt: decoding skin bitmaps, window shapes
// from a colour key, the framed-picture painter, the backdrop a child draws of its parent's
// picture, and the one text routine. [UI thread]

#include "content/windows/layout/DrawingRules.h"
#include "content/windows/skin/CWMSkin.h"

#include <QColor>
#include <QImage>
#include <QRegion>

#include <array>
#include <string>

class QPainter;
class QWidget;

namespace windows {

/// The rectangle as a QRect of the same left, top, width and height.
QRect ToQRect(const RECT& r);

/// Decodes a skin bitmap (the path's backslashes read as folder separators); null when the
/// file is missing or not a picture.
ImageRef DecodeSkinBitmap(const std::string& path);

/// The image as a QImage over the same pixels (no copy; valid while the image lives).
QImage ToQImage(const CWMImage& image);

/// The shape of the image's non-transparent pixels under the key; rows of runs are gathered
/// in batches of 2000 rectangles before each union. Empty for a null image.
QRegion CreateRegionFromImage(const CWMImage* image, COLORREF key, DWORD tolerance = 0x101010);

/// Colours of the skin as Qt colours.
QColor FromColorRef(COLORREF colour);
QColor FromArgb(DWORD argb);

/// Paints a framed picture: twelve pieces cut once per picture and metrics, then drawn at
/// their own size, the fillers stretched; the centre is left alone.
class CWMFramePainter {
 public:
  /// Takes the picture (may be null) and the metrics; the pieces are cut again on the next paint.
  void Set(ImageRef picture, const FrameMetrics& metrics);
  const FrameMetrics& Metrics() const { return m_metrics; }
  bool HasPicture() const { return m_picture != nullptr; }
  /// Paints into (left, top, width, height); FALSE and nothing drawn without a picture.
  bool Paint(QPainter& painter, int left, int top, int width, int height, bool captionOnly);

 private:
  ImageRef m_picture;
  FrameMetrics m_metrics{};
  std::array<QImage, kFramePieceCount> m_pieces;
  std::array<RECT, kFramePieceCount> m_sources{};
  bool m_cut = false;
};

/// Draws the part of `picture` that lies behind `child` in its top-level parent (bottom
/// aligned: the picture anchored to the parent's bottom edge), the column at width − 40
/// stretched over what lies beyond.
void PaintBackdrop(QPainter& painter, const QWidget& child, const QWidget& parent, const CWMImage* picture,
                   bool bottomAligned);

/// One line of text in (left, top, right, bottom): never wrapped, centred vertically, and
/// horizontally when `centre`; UTF-8 text, at most 255 characters; size in points.
void DrawSkinText(QPainter& painter, const std::string& text, int left, int top, int right, int bottom,
                  DWORD argb, const std::string& face, int pointSize, bool antiAlias, bool centre);

} // namespace windows
