/*
 * Draws a strip with a progress bar, a status panel and a grip picture, all looked up by name in
 * the skin. CWMStatusBar owns the other two widgets as children and places them when it is
 * resized. The panel takes its size from its own picture, and passes indicator states on to two
 * buttons while painting the status text itself. A picture the skin lacks is left out of the
 * painting.
 */
#include "content/windows/ui/CWMStatusBar.h"

#include "content/windows/layout/BarLayout.h"
#include "content/windows/ui/SkinPainting.h"

#include <QPainter>

namespace windows {

CWMBusyIndicator::CWMBusyIndicator(QWidget* parent, const CWMSkin* skin) : QWidget(parent), m_skin(skin) {
  setObjectName("Progress Ctrl");
  hide();
}

void CWMBusyIndicator::SetBusy(int percent) {
  m_percent = percent;
  setVisible(percent != 0);
  update();
}

void CWMBusyIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int filled = BusyFillWidth(m_percent, width());
  painter.fillRect(QRect(filled, 0, width() - filled, height()), QColor(231, 231, 231));
  const CWMBackgroundElement* bar = m_skin->FindBackground("progressbar");
  // Inset by one pixel to stay inside the outline: 45 filled pixels at height 8 give a 43 by 6
  // picture. A fill of 2 pixels or fewer leaves an empty rectangle and no picture.
  const QRect fill = QRect(0, 0, filled, height()).adjusted(1, 1, -1, -1);
  if (bar && bar->image && !fill.isEmpty()) painter.drawImage(fill, ToQImage(*bar->image));
  painter.setPen(QColor(58, 76, 114));
  // A one-pixel pen draws an outline one pixel larger than the rectangle, hence the minus 1 to
  // keep the right and bottom edges inside.
  painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
}

CWMWebStatus::CWMWebStatus(QWidget* parent, const CWMSkin* skin) : QWidget(parent), m_skin(skin) {
  setObjectName("Web Status");
  m_lock = new CWMTabButton(this, QRect(), 8029, std::string(), nullptr);
  m_lock->setObjectName("Lock Button");
  m_lock->SetState(2);
  m_online = new CWMTabButton(this, QRect(), 8031, std::string(), nullptr);
  m_online->setObjectName("Online Button");
  SkinUpdated();
  show();
}

void CWMWebStatus::SkinUpdated() {
  const CWMBackgroundElement* picture = m_skin->FindBackground("webstatus");
  // Without a picture the panel shrinks to nothing. The resize comes before LayOut, which measures
  // from the panel's right edge.
  resize(picture && picture->image ? QSize(picture->image->Width(), picture->image->Height()) : QSize(0, 0));
  m_lock->SetImages(m_skin->FindButton("lock"), kButtonImageKey);
  m_online->SetImages(m_skin->FindButton("online"), kButtonImageKey);
  LayOut();
  update();
}

void CWMWebStatus::LayOut() {
  m_lock->move(8, 2);
  // Keeps 8 pixels free at the right: a 200 pixel panel with a 16 pixel button puts it at 176.
  m_online->move(width() - 8 - m_online->width(), 0);
}

void CWMWebStatus::SetStatus(int indicator, bool on, const std::string& text) {
  if (indicator == 1) m_lock->SetState(on ? 1 : 2);
  else if (indicator == 2) m_online->SetState(on ? 1 : 2);
  else if (indicator == 3 && text != m_text) {
    m_text = text;
    ++m_textRepaints;
    update();
  }
}

void CWMWebStatus::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const CWMBackgroundElement* picture = m_skin->FindBackground("webstatus");
  if (picture && picture->image) painter.drawImage(QPoint(0, 0), ToQImage(*picture->image));
  if (const CWMTextStyle* style = m_skin->FindTextStyle("statustext")) {
    DrawSkinText(painter, m_text, 0, 0, width(), height(), style->activeColor, style->fontType, style->fontSize,
                 style->fontAntiAlias != 0, true);
  }
}

CWMStatusBar::CWMStatusBar(QWidget* parent, const CWMSkin* skin)
    : QWidget(parent), m_skin(skin), m_backdrop(skin->FindFrameImage("mainframe")) {
  setObjectName("Status Bar");
  m_busy = new CWMBusyIndicator(this, skin);
  m_panel = new CWMWebStatus(this, skin);
  // Qt applies this to the child widgets as well, so the lock and online buttons get no mouse
  // input either.
  setAttribute(Qt::WA_TransparentForMouseEvents);  // display only
  show();
}

void CWMStatusBar::SkinUpdated() {
  m_backdrop = m_skin->FindFrameImage("mainframe");
  // The busy indicator needs no call here, since it looks up its picture whenever it paints.
  m_panel->SkinUpdated();
  update();
}

void CWMStatusBar::resizeEvent(QResizeEvent*) {
  // Measured from the right edge: at a width of 800 the indicator covers 640 to 729, clear of the
  // grip at 786.
  m_busy->setGeometry(width() - 160, 10, 90, 8);
  m_panel->move(16, 3);
}

void CWMStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintBackdrop(painter, *this, *window(), m_backdrop.get(), true);
  const CWMBackgroundElement* grip = m_skin->FindBackground("grabbericon");
  if (grip && grip->image) painter.drawImage(QPoint(width() - 14, 8), ToQImage(*grip->image));
}

} // namespace windows
