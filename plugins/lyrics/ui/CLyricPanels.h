#pragma once
// The key, capo and play panels of the lyrics view: a picture label with a short text on its
// right part. A panel draws only when the view asks it to (Redraw) and keeps showing that
// picture until the next request. [UI thread]

#include "plugins/lyrics/ui/VersepaneResources.h"

#include <QFont>
#include <QImage>
#include <QWidget>

namespace lyrics {

class CVersepaneDocument;

/// What a panel shares: its two pictures, its font and its composed picture.
class CLyricPanel : public QWidget {
 public:
  /// A child of `owner` at `rect` with control id `id` (its objectName); throws
  /// std::runtime_error when a picture is missing.
  CLyricPanel(QWidget& owner, CVersepaneDocument& document, int id, const QRect& rect,
              unsigned activePicture, unsigned inactivePicture);
  /// Composes the panel from the document's state and shows it.
  void Redraw();

 protected:
  /// Draws the panel's picture and text.
  virtual void Compose(QPainter& painter) = 0;
  void paintEvent(QPaintEvent* event) override;

  PictureSession m_session;
  CVersepaneDocument& m_document;
  QImage m_active;
  QImage m_inactive;
  QFont m_font;

 private:
  QImage m_picture;
};

/// The sounding key: red at transposition 0, dark grey otherwise.
class CKeyPanel final : public CLyricPanel {
 public:
  CKeyPanel(QWidget& owner, CVersepaneDocument& document);

 protected:
  void Compose(QPainter& painter) override;
};

/// The capo and play panels show their text only while live (data with chords).
class CLivePanel : public CLyricPanel {
 public:
  using CLyricPanel::CLyricPanel;
  void SetLive(bool live) { m_live = live; }
  bool IsLive() const { return m_live; }

 protected:
  void Compose(QPainter& painter) override;
  /// The text and the rectangle it is drawn in.
  virtual QString Text() const = 0;
  virtual QRect TextRect() const = 0;

 private:
  bool m_live = false;
};

/// The capo fret ("0" in high position).
class CCapoPanel final : public CLivePanel {
 public:
  CCapoPanel(QWidget& owner, CVersepaneDocument& document);

 protected:
  QString Text() const override;
  QRect TextRect() const override { return QRect(QPoint(40, 1), QPoint(66, 16)); }
};

/// The key the guitar is played in.
class CPlayPanel final : public CLivePanel {
 public:
  CPlayPanel(QWidget& owner, CVersepaneDocument& document);

 protected:
  QString Text() const override;
  QRect TextRect() const override { return QRect(QPoint(32, 1), QPoint(66, 16)); }
};

} // namespace lyrics
