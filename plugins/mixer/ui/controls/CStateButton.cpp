/*
 * Paints one look of a picture strip with an optional caption, and passes clicks and keys to the
 * owner's hooks. SetImage turns the strip into one row offset per look, and SetText works out how
 * much of the text fits each look's box. A paint takes the current look from the base class and
 * lets MapState choose, separately for picture and caption, a look that the layer has. Redraw does
 * nothing before Create.
 */
#include "plugins/mixer/ui/controls/CStateButton.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/controls/Geometry.h"
#include "plugins/mixer/ui/controls/KeyCodes.h"
#include "plugins/mixer/ui/controls/TextFitting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace mixerui {

namespace {

// Pure black pixels of a strip are left out.
const pictures::COLORALPHA kBlackKey{RGB(0, 0, 0), 0.0f};

bool IsInputEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: return true;
    default: return false;
  }
}

} // namespace

CStateButton::CStateButton() {
  // The owner's background has to show through the left-out black pixels, so Qt must not fill in
  // one of its own.
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::ClickFocus);
}

BOOL CStateButton::Create(int x, int y, UINT id, QWidget* parent, const char* text) {
  if (m_created || !parent) return FALSE;
  setParent(parent);
  // The size stays zero until SetImage knows how large a look is.
  setGeometry(x, y, 0, 0);
  setWindowTitle(QString::fromUtf8(text ? text : "Knobby"));
  m_id = id;
  m_created = true;
  show();
  return TRUE;
}

BOOL CStateButton::SetImage(UINT pictureId, ClickHook hook, WORD stateMask, BOOL tabStop, BOOL inverted) {
  if (!hook) return FALSE;
  if (tabStop) {
    // A button that already takes the Tab focus fails here, before its hook or flags change.
    if (focusPolicy() == Qt::StrongFocus) return FALSE;
    setFocusPolicy(Qt::StrongFocus);
  }
  m_clickHook = std::move(hook);
  SetInverted(inverted != FALSE);
  // The mask 0xF replaces the four low flags in one step; an inverted button starts with the On
  // flag.
  SetLookFlags(inverted ? widgets::kLookFlagOn : 0, 0xFu);

  // A strip is not replaced while one is loaded: the call returns FALSE, although the hook, the
  // inversion and the flags above have already changed.
  if (m_picture.GetWidth() > 0 || !LoadMixerPicture(m_picture, pictureId)) return FALSE;
  const std::optional<widgets::StripRows> layout =
      widgets::LayoutStrip(stateMask, widgets::kFirstLookBit, widgets::kLookCount, m_picture.GetHeight());
  if (!layout) {
    // Without this, Draw would find a picture that has no row offsets of its own.
    m_picture.Release();
    return FALSE;
  }
  m_width = m_picture.GetWidth();
  m_stateHeight = layout->rowHeight;
  m_offsets = layout->offsets;
  resize(m_width, m_stateHeight);
  return TRUE;
}

BOOL CStateButton::SetHotRects(WORD stateMask, const RECT* rects, int count) {
  return SetHitAreas(stateMask, rects, count) ? TRUE : FALSE;
}

void CStateButton::ClearText() {
  m_font = nullptr;
  m_text.clear();
  m_align = 0;
  m_captions.Clear();
}

BOOL CStateButton::SetText(const QFont* font, const QString& text, WORD stateMask, const RECT* rects, int count,
                           UINT align, COLORREF colour, float enabledOpacity, float disabledOpacity, BOOL* clipped,
                           BOOL redraw) {
  // The old caption goes first, so every failure below leaves the button without a caption rather
  // than with a stale one.
  ClearText();
  if (!font) return FALSE;
  // The callback measures the text against a box's width and returns the number of code units that
  // fit. It also leaves the measured height in m_textHeight, which Draw needs for vertical
  // centring.
  const bool set = m_captions.Set(stateMask, widgets::kFirstLookBit, widgets::kLookCount, rects, count,
                                  [&](const QRect& box) {
                                    const TextFit fit = FitWholeCharacters(text, *font, box.width());
                                    m_textHeight = fit.measured.height();
                                    return static_cast<int>(fit.length);
                                  });
  if (!set) {
    ClearText();
    return FALSE;
  }
  m_text = text;
  // Only the pointer is kept, so the caller's font must live as long as the caption is shown.
  m_font = font;
  m_align = align;
  m_textColour = colour;
  m_enabledOpacity = enabledOpacity;
  m_disabledOpacity = disabledOpacity;
  // On success this is written either way, TRUE or FALSE; after a failure the caller's variable is
  // untouched.
  if (clipped) *clipped = m_captions.Cuts(static_cast<int>(text.size())) ? TRUE : FALSE;
  if (redraw) Redraw();
  return TRUE;
}

BOOL CStateButton::SetKeyHook(KeyHook hook) {
  m_keyHook = std::move(hook);
  return TRUE;
}

void CStateButton::Redraw() {
  if (m_created && isVisible()) repaint();
}

void CStateButton::Enable(BOOL enable) {
  SetFlag(widgets::kLookFlagDisabled, !enable);
  Redraw();
}

BOOL CStateButton::Destroy() {
  m_picture.Release();
  hide();
  return TRUE;
}

// Marks which looks the layer holds, with -1 standing for a missing picture row or caption, and
// lets SubstituteLook pick from those. If the strip has no row for the current look, for example,
// the picture can come from another look while the caption still uses its own.
int CStateButton::MapState(int state, Layer layer) const {
  widgets::LookPresence present{};
  for (int i = 0; i < widgets::kLookCount; ++i) {
    switch (layer) {
      case Layer::Pictures: present[i] = m_offsets[i] != -1; break;
      case Layer::Captions: present[i] = m_captions.Length(i) != -1; break;
      case Layer::HotRects: present[i] = HitAreas().Has(i); break;
    }
  }
  return widgets::SubstituteLook(state, present);
}

BOOL CStateButton::NotifyClick(int value, int extra) {
  if (!m_clickHook) return FALSE;
  m_clickHook(m_id, value, extra);
  return TRUE;
}

void CStateButton::CancelMode() { CancelPress(); }

void CStateButton::Draw(int state, QPainter& painter) {
  pictures::DeviceContext dc;
  dc.painter = &painter;
  if (m_picture.GetWidth() > 0) {
    const int offset = m_offsets[MapState(state, Layer::Pictures)];
    if (offset >= 0)
      m_picture.Draw(&dc, 0, 0, m_width, m_stateHeight, 0, offset, m_width, m_stateHeight, 1.0f, &kBlackKey, 1);
  }
  if (!m_font || m_text.isEmpty()) return;
  const int captionState = MapState(state, Layer::Captions);
  const int length = m_captions.Length(captionState);
  if (length < 0) return;
  QRect rect = m_captions.Box(captionState);
  if (m_align & kAlignMiddle) {
    const int top = (rect.height() - m_textHeight) / 2;
    rect = QRect(rect.left(), top, rect.width(), m_textHeight);
  }
  Qt::Alignment alignment = Qt::AlignTop | Qt::AlignLeft;
  if (m_align & kAlignCentre) alignment = Qt::AlignTop | Qt::AlignHCenter;
  // Tested last, so right alignment wins when both the centre and right bits are set.
  if (m_align & kAlignRight) alignment = Qt::AlignTop | Qt::AlignRight;
  painter.setFont(*m_font);
  painter.setPen(FromColour(m_textColour, IsEnabled() ? m_enabledOpacity : m_disabledOpacity));
  painter.drawText(rect, static_cast<int>(alignment), m_text.left(length));
}

void CStateButton::CallKeyHook(UINT message, const QKeyEvent& event) {
  if (m_keyHook) m_keyHook(message, m_id, VirtualKey(event), 1, KeyFlags(event));
}

bool CStateButton::event(QEvent* event) {
  // A disabled button keeps its tip but takes no keys or clicks.
  if (!IsEnabled() && IsInputEvent(event->type())) {
    // Accepting keeps Qt from offering the event to the parent, and returning here keeps it from
    // the press and key handlers. Other events, such as the one for the tip, go on as usual.
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void CStateButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Draw(GetState(), painter);
}

// QWidget's handler is not called, so the event stays accepted and the key does not travel to the
// parent, with or without a key hook.
void CStateButton::keyPressEvent(QKeyEvent* event) { CallKeyHook(kWmKeyDown, *event); }

void CStateButton::keyReleaseEvent(QKeyEvent* event) { CallKeyHook(kWmKeyUp, *event); }

} // namespace mixerui
