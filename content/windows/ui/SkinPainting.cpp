/*
 * Turns skin pictures and colours into Qt objects and paints frames, backdrops and text with them.
 * Pictures are decoded into 32-bit CWMImage buffers, which ToQImage later wraps for drawing.
 * CWMFramePainter cuts its picture into pieces at the first Paint after a Set and reuses them
 * until the next Set. The painting functions leave out what they have no picture for.
 */
#include "content/windows/ui/SkinPainting.h"

#include "content/windows/skin/SkinValues.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

#include <vector>

namespace windows {

QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

ImageRef DecodeSkinBitmap(const std::string& path) {
  QImage decoded(QString::fromStdString(NativeSkinPath(path)), "BMP");
  if (decoded.isNull()) return nullptr;
  // One 32-bit value per pixel is what the row copy below and ToQImage rely on.
  decoded = decoded.convertToFormat(QImage::Format_RGB32);
  auto image = std::make_shared<CWMImage>(decoded.width(), decoded.height());
  for (int y = 0; y < decoded.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(decoded.constScanLine(y));
    std::copy(row, row + decoded.width(), image->Bits() + static_cast<std::size_t>(y) * decoded.width());
  }
  return image;
}

QImage ToQImage(const CWMImage& image) {
  // The QImage shares the pixels without copying them, so `image` must outlive it and its shallow
  // copies.
  return QImage(reinterpret_cast<const uchar*>(image.Bits()), image.Width(), image.Height(),
                image.Width() * 4, QImage::Format_RGB32);
}

QRegion CreateRegionFromImage(const CWMImage* image, COLORREF key, DWORD tolerance) {
  QRegion result;
  if (image == nullptr) return result;
  constexpr std::size_t kFlushAt = 2000;
  std::vector<QRect> batch;
  batch.reserve(kFlushAt);
  auto flush = [&] {
    if (batch.empty()) return;
    QRegion part;
    // setRects expects rectangles sorted by row, then from left to right, without overlap, so this
    // depends on the order in which the runs arrive.
    part.setRects(batch.data(), static_cast<int>(batch.size()));
    result += part;
    batch.clear();
  };
  ForEachOpaqueRun(*image, key, tolerance, [&](int x0, int y, int x1) {
    // x1 is exclusive: a run from 3 to 7 becomes a rectangle 4 pixels wide and 1 high.
    batch.emplace_back(x0, y, x1 - x0, 1);
    if (batch.size() == kFlushAt) flush();
  });
  // Adds the last batch, which is usually smaller than kFlushAt.
  flush();
  return result;
}

QColor FromColorRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QColor FromArgb(DWORD argb) {
  // Alpha is the top byte: 0x80FF0000 is red at alpha 128, and a value with a zero top byte is
  // fully transparent.
  return QColor(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24));
}

void CWMFramePainter::Set(ImageRef picture, const FrameMetrics& metrics) {
  m_picture = std::move(picture);
  m_metrics = metrics;
  // Makes the next Paint cut the new picture; otherwise it would go on using pieces and sources of
  // the old one.
  m_cut = false;
  m_pieces = {};
}

bool CWMFramePainter::Paint(QPainter& painter, int left, int top, int width, int height, bool captionOnly) {
  if (!m_picture) return false;
  if (!m_cut) {
    const QImage source = ToQImage(*m_picture);
    m_sources = FramePieceSources(m_metrics, m_picture->Width(), m_picture->Height());
    // copy() gives each piece its own pixels, so the pieces do not depend on the wrapped buffer.
    for (int i = 0; i < kFramePieceCount; ++i) m_pieces[i] = source.copy(ToQRect(m_sources[i]));
    m_cut = true;
  }
  painter.save();
  // The draw steps are computed from width and height alone, so the origin is moved to the frame's
  // corner.
  painter.translate(left, top);
  for (const FrameDraw& step : FrameDrawSteps(m_metrics, width, height, captionOnly, m_sources)) {
    const QImage& piece = m_pieces[step.piece];
    const QRect target = ToQRect(step.target);
    if (piece.isNull() || target.isEmpty()) continue;
    painter.drawImage(target, piece);
  }
  painter.restore();
  return true;
}

void PaintBackdrop(QPainter& painter, const QWidget& child, const QWidget& parent, const CWMImage* picture,
                   bool bottomAligned) {
  if (picture == nullptr) return;
  // mapTo requires `parent` to be an ancestor of `child`, or the same widget.
  const QPoint origin = child.mapTo(&parent, QPoint(0, 0));
  const RECT inParent{origin.x(), origin.y(), origin.x() + child.width(), origin.y() + child.height()};
  const BackdropSource s =
      BackdropSourceFor(inParent, parent.height(), picture->Width(), picture->Height(), bottomAligned);
  const QImage image = ToQImage(*picture);
  const QRect source = ToQRect(s.source);
  painter.drawImage(QPoint(0, 0), image, source);
  if (s.stretchedWidth > 0) {
    // Past the picture's own part, a single column 40 pixels from its right edge is stretched: for
    // a 400 pixel picture, column 360 fills the remaining width.
    const int column = picture->Width() - 40;
    painter.drawImage(QRect(source.width(), 0, s.stretchedWidth, child.height()), image,
                      QRect(column, source.top(), 1, child.height()));
  }
}

void DrawSkinText(QPainter& painter, const std::string& text, int left, int top, int right, int bottom,
                  DWORD argb, const std::string& face, int pointSize, bool antiAlias, bool centre) {
  // Cut after decoding, so the limit counts UTF-16 units and cannot split a UTF-8 sequence.
  const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).left(255);
  QFont font(QString::fromStdString(face));
  // Qt rejects point sizes of 0 or less, so the font's default size stays in that case.
  if (pointSize > 0) font.setPointSize(pointSize);
  if (!antiAlias) font.setStyleStrategy(QFont::NoAntialias);
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing, antiAlias);
  painter.setFont(font);
  painter.setPen(FromArgb(argb));
  const int flags = Qt::TextSingleLine | Qt::AlignVCenter | (centre ? Qt::AlignHCenter : Qt::AlignLeft);
  painter.drawText(QRect(left, top, right - left, bottom - top), flags, shown);
  painter.restore();
}

} // namespace windows
