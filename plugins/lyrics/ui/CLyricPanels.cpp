/*
 * Each panel is composed into an off-screen picture by Redraw, and paintEvent only copies that
 * picture, so a change in the document stays unseen until the next Redraw. Redraw starts from a
 * transparent picture of the widget's size and passes a painter with the panel font to Compose.
 * CKeyPanel composes by itself; the capo and play panels share CLivePanel::Compose, which asks
 * them for Text and TextRect. While the document is not connected, each of them shows its inactive
 * picture without text.
 */
#include "plugins/lyrics/ui/CLyricPanels.h"

#include "plugins/lyrics/CVersepaneDocument.h"
#include "plugins/lyrics/ChordDisplay.h"
#include "plugins/lyrics/ui/QtTextSystem.h"
#include "plugins/lyrics/ui/VersepaneResources.h"
#include "shared/pictures/PictureText.h"

#include <QPainter>


namespace lyrics {

namespace {

constexpr COLORREF kDarkGrey = RGB(51, 51, 51);
constexpr COLORREF kKeyRed = RGB(204, 0, 0);

// The panel font from the module's strings: height, weight, character set and face.
QFont PanelFont() {
  QFont font(VersepaneString(kStringPanelFontFace));
  // toInt gives 0 for a string that is no number, and Qt accepts only pixel sizes above 0, so such
  // a height becomes 1. The weight is held to Qt's range of 1 to 1000 in the same way.
  font.setPixelSize(std::max(1, VersepaneString(kStringPanelFontHeight).toInt()));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(VersepaneString(kStringPanelFontWeight).toInt(), 1, 1000)));
  return font;
}

} // namespace

CLyricPanel::CLyricPanel(QWidget& owner, CVersepaneDocument& document, int id, const QRect& rect,
                         unsigned activePicture, unsigned inactivePicture)
    : QWidget(&owner), m_document(document), m_active(RequiredPicture(activePicture)),
      m_inactive(RequiredPicture(inactivePicture)), m_font(PanelFont()) {
  setObjectName(QString::number(id));
  setGeometry(rect);
  m_picture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  m_picture.fill(Qt::transparent);
}

void CLyricPanel::Redraw() {
  m_picture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  m_picture.fill(Qt::transparent);
  {
    QPainter painter(&m_picture);
    painter.setFont(m_font);
    Compose(painter);
  }
  update();
}

void CLyricPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, m_picture);
}

// QRect built from two points includes both corners, so (9, 13) to (80, 30) is 72 x 18 pixels.
CKeyPanel::CKeyPanel(QWidget& owner, CVersepaneDocument& document)
    : CLyricPanel(owner, document, 1002, QRect(QPoint(9, 13), QPoint(80, 30)), 3055, 3054) {}

void CKeyPanel::Compose(QPainter& painter) {
  if (!m_document.Connected()) {
    painter.drawImage(0, 0, m_inactive);
    return;
  }
  painter.drawImage(0, 0, m_active);
  painter.setPen(ColourOf(m_document.Transposition() == 0 ? kKeyRed : kDarkGrey));
  painter.drawText(QRect(QPoint(32, 1), QPoint(70, 16)), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   pictures::TextFromLegacy(KeyName(m_document.SoundingKey()).c_str()));
}

void CLivePanel::Compose(QPainter& painter) {
  if (!m_live || !m_document.Connected()) {
    painter.drawImage(0, 0, m_inactive);
    return;
  }
  // High position keeps the text but dims it: inactive picture and half alpha.
  const bool high = m_document.HighPosition();
  painter.drawImage(0, 0, high ? m_inactive : m_active);
  pictures::DeviceContext dc{&painter, m_font, kDarkGrey, TRANSPARENT};
  const QRect box = TextRect();
  // RECT ends one past the last pixel while QRect's corners are inclusive, hence the + 1: the capo
  // box (40, 1) to (66, 16) becomes {40, 1, 67, 17}.
  const RECT rect{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  pictures::DrawTextInRect(&dc, Text().toLatin1().constData(), &rect, 0, high ? 0.5f : 1.0f);
}

CCapoPanel::CCapoPanel(QWidget& owner, CVersepaneDocument& document)
    : CLivePanel(owner, document, 1003, QRect(QPoint(86, 13), QPoint(153, 30)), 3051, 3050) {}

QString CCapoPanel::Text() const {
  return QString::number(m_document.HighPosition() ? 0 : m_document.Capo());
}

CPlayPanel::CPlayPanel(QWidget& owner, CVersepaneDocument& document)
    : CLivePanel(owner, document, 1006, QRect(QPoint(175, 13), QPoint(242, 30)), 3053, 3052) {}

QString CPlayPanel::Text() const { return QString::fromLatin1(KeyName(m_document.PlayingKey()).c_str()); }

} // namespace lyrics
