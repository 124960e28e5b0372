/*
 * Draws a button's pictures for the size it is given and turns each repeat step into a call of the
 * stored routine. SetSize renders the normal, pushed and disabled pictures through RenderPicture
 * and hands them to the base class, and a palette change runs it again because the colours are
 * painted into the pixmaps.
 */
#include "widgets/CZoomBtn.h"

#include "widgets/Frame3d.h"
#include "widgets/ZoomPictures.h"

#include <QEvent>
#include <QPainter>

namespace widgets {

CZoomBtn::CZoomBtn(std::uint16_t normal, std::uint16_t pushed, std::uint16_t disabled, TimerFactory timers)
    : CScrlBtn(std::move(timers)), m_pictures{normal, pushed, disabled} {
  SetRepeatInterval(kRepeatMs);
}

BOOL CZoomBtn::Create(QWidget* splitter, UINT id, const QRect& rect, FireRoutine fire) {
  m_fire = std::move(fire);
  return CScrlBtn::Create(splitter, id, rect);
}

QPixmap CZoomBtn::RenderPicture(std::uint16_t id, QSize size, bool pushed, const QPalette& colours) {
  const QPixmap source = ZoomPicture(id);
  if (source.isNull() || size.isEmpty()) return {};
  QPixmap picture(size);
  picture.fill(colours.color(QPalette::Button));
  QPainter painter(&picture);
  const int w = size.width();
  const int h = size.height();
  const int shift = pushed ? 1 : 0;
  // A picture larger than the area inside a one-pixel border is stretched to fill it; a smaller
  // one is centred. A 9 x 9 picture on a 20 x 17 button lands at (6, 4), or at (7, 5) when pushed.
  if (source.width() > w - 2 || source.height() > h - 2) {
    painter.drawPixmap(QRect(1 + shift, 1 + shift, w - 2, h - 2), source);
  } else {
    painter.drawPixmap(w / 2 - source.width() / 2 + shift, h / 2 - source.height() / 2 + shift, source);
  }
  // The frame is drawn last so that it covers the edge a shifted picture may reach.
  const QRect frame(0, 0, w, h);
  if (pushed) {
    Draw3dRect(painter, frame, colours.color(QPalette::Dark), colours.color(QPalette::Dark));
  } else {
    Draw3dRect(painter, frame, colours.color(QPalette::Light), colours.color(QPalette::Shadow));
    Draw3dRect(painter, frame.adjusted(1, 1, -1, -1), colours.color(QPalette::Midlight), colours.color(QPalette::Dark));
  }
  return picture;
}

BOOL CZoomBtn::SetSize(int width, int height) {
  const QSize size(width, height);
  const QPixmap normal = RenderPicture(m_pictures[0], size, false, palette());
  const QPixmap pushed = RenderPicture(m_pictures[1], size, true, palette());
  const QPixmap disabled = RenderPicture(m_pictures[2], size, false, palette());
  // The button takes the new size even when a picture is missing; the bitmaps set before then
  // stay.
  resize(size);
  if (normal.isNull() || pushed.isNull() || disabled.isNull()) return FALSE;
  return SetBitmaps(normal, pushed, normal, disabled);
}

void CZoomBtn::Fire() {
  if (!isEnabled()) {
    StopTimers();
    return;
  }
  if (m_fire) m_fire(Id());
}

void CZoomBtn::changeEvent(QEvent* event) {
  CScrlBtn::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) SetSize(width(), height());
}

} // namespace widgets
