/*
 * Paints a text over a background and lends its area to an in-place editor. StartEdit loads the
 * current text into the editor and focuses it; the editor's kill-focus notice leads to
 * OnEditKillFocus, which hands the typed text to the subclass unless Escape ended the edit, and
 * then hides the editor. While the editor is visible, painting is skipped. Blinking flips
 * m_bTextShown on a timer that is re-armed at each tick.
 */
#include "controls/transport/CValueDisplay.h"

#include "controls/transport/PanelServices.h"
#include "shared/pictures/PictureText.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace transport {

namespace {

constexpr int kBlinkMs = 500;
constexpr int kDisabledRaise = 50;

} // namespace

CValueDisplay::CValueDisplay() : m_blinkTimer(std::make_unique<timers::QtWidgetTimer>()) {
  setFocusPolicy(Qt::ClickFocus);
}

CValueDisplay::~CValueDisplay() { m_blinkTimer->Stop(); }

BOOL CValueDisplay::Create(QWidget* parent, const QRect& rect, UINT id, COLORREF textColour,
                           COLORREF editTextColour, const pictures::CPngImage* background,
                           const QFont* font, const QFont* editFont) {
  m_pFont = font;
  m_pEditFont = editFont;
  m_crText = textColour;
  m_crEditText = editTextColour;
  if (!m_background.LoadFromImage(background, nullptr)) return FALSE;
  m_id = id;
  setParent(parent);
  setGeometry(rect);
  hide();
  return CreateEditor();
}

// On failure m_edit is null again, so StartEdit does nothing and the next typed character makes
// keyPressEvent try once more.
BOOL CValueDisplay::CreateEditor() {
  m_edit = std::make_unique<CInplaceEdit>();
  if (!m_edit->Create(ES_AUTOHSCROLL | ES_RIGHT, rect(), this, kEditorId, &m_background, m_pEditFont)) {
    m_edit.reset();
    return FALSE;
  }
  m_edit->SetTextColour(m_crEditText);
  m_edit->SetNotify([this](UINT, UINT code) {
    if (code == kEditKillFocus) OnEditKillFocus();
  });
  m_edit->hide();
  return TRUE;
}

void CValueDisplay::UseTimer(std::unique_ptr<timers::WidgetTimer> timer) {
  m_blinkTimer->Stop();
  m_blinkTimer = std::move(timer);
  if (m_bBlink) m_blinkTimer->Start(kBlinkMs, [this] { OnBlink(); });
}

// Null counts as an empty text. Nothing is repainted here; the new text appears with the next
// paint, for instance through DrawTextNow.
void CValueDisplay::SetText(const char* text) { m_strText = text ? text : ""; }

void CValueDisplay::SetBlink(BOOL on) {
  m_blinkTimer->Stop();
  m_bTextShown = true;
  // Compared before m_bBlink is overwritten, so that switching off during the hidden phase brings
  // the text back.
  if (m_bBlink != static_cast<bool>(on)) update();
  m_bBlink = on;
  if (on) m_blinkTimer->Start(kBlinkMs, [this] { OnBlink(); });
}

void CValueDisplay::OnBlink() {
  m_blinkTimer->Stop();
  if (!m_bBlink) return;
  m_bTextShown = !m_bTextShown;
  m_blinkTimer->Start(kBlinkMs, [this] { OnBlink(); });
  update();
}

void CValueDisplay::DrawTextNow() { repaint(); }

void CValueDisplay::AddToolTip(const char* text) { SetToolTipOf(*this, text); }

void CValueDisplay::RemoveToolTip() { SetToolTipOf(*this, nullptr); }

void CValueDisplay::SetToolTipText(const char* text) { AddToolTip(text); }

void CValueDisplay::ReportValue(UINT id, int kind, std::int64_t value, BOOL notify) {
  if (m_valueChange) m_valueChange(id, kind, value, notify);
}

void CValueDisplay::StartEdit() {
  if (!m_edit) return;
  // The display may have been resized since the editor was made.
  m_edit->setGeometry(rect());
  m_edit->show();
  m_edit->SetText(m_strText);
  m_edit->SetSel(0, 0xFFFFFFFFu);
  m_edit->setFocus(Qt::OtherFocusReason);
  m_edit->update();
}

void CValueDisplay::OnEditKillFocus() {
  // An editor already hidden has finished its edit, so a late focus notice cannot enter the text a
  // second time.
  if (!m_edit || m_edit->isHidden()) return;
  if (m_edit->EndKey() != VK_ESCAPE) {
    std::string text;
    m_edit->GetText(text);
    OnTextEntered(text);
  }
  // The editor closes whether or not OnTextEntered took the text.
  m_edit->hide();
}

void CValueDisplay::mouseDoubleClickEvent(QMouseEvent*) { StartEdit(); }

void CValueDisplay::keyPressEvent(QKeyEvent* event) {
  // Typing without a double-click: without an editor one is made and given the character.
  if (!m_edit && !event->text().isEmpty() && CreateEditor()) {
    StartEdit();
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(m_edit.get(), &copy);
    return;
  }
  // Also reached when an editor exists but is hidden, so typing alone does not open that one.
  QWidget::keyPressEvent(event);
}

void CValueDisplay::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}

// Channels wrap instead of stopping at 255: 100 becomes 150, but 255 becomes 305 modulo 256, which
// is 49, so white text is drawn dark grey when disabled.
COLORREF CValueDisplay::DrawnColour(COLORREF colour, bool enabled) {
  if (enabled) return colour;
  const auto raise = [](BYTE channel) { return static_cast<BYTE>((channel + kDisabledRaise) % 256); };
  return RGB(raise(GetRValue(colour)), raise(GetGValue(colour)), raise(GetBValue(colour)));
}

void CValueDisplay::paintEvent(QPaintEvent*) {
  if (m_edit && m_edit->isVisible()) return;
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  m_background.Draw(&dc, 0, 0);
  if (!m_bTextShown) return;
  const QFont font = m_pFont ? *m_pFont : this->font();
  const QString text = pictures::TextFromLegacy(m_strText.c_str());
  const int textWidth = QFontMetrics(font).horizontalAdvance(text);
  const COLORREF colour = DrawnColour(m_crText, isEnabled());
  painter.setFont(font);
  painter.setPen(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
  // The rectangle is as wide as the text and ends at the right edge. In a display 60 pixels wide,
  // a text of 80 starts at -20 and loses its left end.
  painter.drawText(QRect(width() - textWidth, 0, textWidth, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace transport
