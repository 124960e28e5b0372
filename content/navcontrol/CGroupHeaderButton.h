#pragma once
// CGroupHeaderButton: the face above the tree that shows the chosen group (its image and its
// text) and a drop-down arrow; a click opens the group combo behind it. It paints nothing
// until it knows the image list. [UI thread]

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

namespace navcontrol {

class PathpaneImageList;

class CGroupHeaderButton : public QAbstractButton {
 public:
  explicit CGroupHeaderButton(QWidget* parent);

  /// The image list whose entries the header shows (not owned; null: none yet).
  void SetImageList(const PathpaneImageList* images) { m_images = images; }
  /// Keeps the text and the image-list entry (-1: none) and repaints at once.
  void SetText(const QString& text, int image);

  const QString& Text() const { return m_text; }
  int Image() const { return m_image; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage m_face;
  QPixmap m_arrow;
  const PathpaneImageList* m_images = nullptr;
  int m_image = -1;
  QString m_text;
};

} // namespace navcontrol
