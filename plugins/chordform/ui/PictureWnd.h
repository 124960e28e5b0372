#pragma once
// PictureWnd: a child of the chord-form window laid over its picture at a layout position. It
// paints the part of the window picture that lies under it and then its own content (Draw),
// composed off-screen by Qt's backing store, so it never flickers and never shows what lies
// behind the window picture. [UI thread]

#include "shared/pictures/DeviceContext.h"

#include <QRect>
#include <QWidget>

namespace chordform {

class PictureWnd : public QWidget {
 public:
  explicit PictureWnd(QWidget* parent);

  /// Places the window at layout position `positionId` with `size`, names it by that id (its
  /// object name, the id in decimal) and shows it; false when the position string cannot be
  /// read.
  bool Create(int positionId, QSize size);
  /// The same with the size read from layout string `sizeId`.
  bool CreateSized(int positionId, int sizeId);
  /// The placement in the parent's coordinates, recorded at creation.
  const QRect& Placement() const { return m_placement; }

 protected:
  /// Draws the content over the background copy; `dc.painter` is active on the window.
  virtual void Draw(pictures::DeviceContext& dc) = 0;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect m_placement;
};

} // namespace chordform
