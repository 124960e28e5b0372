/*
 * Draws and runs a picture button whose looks are rows stacked in one strip picture, with an
 * optional second strip beneath, a background cut-out and a text label. Create places the widget,
 * then Init stores the callback and loads the main strip, which fixes the button's size;
 * SetUnderImage and SetBackground depend on that size and come after it. Redraw composes the
 * layers for the current state into m_picture, and paintEvent only copies that picture, so a
 * change shows after the next Redraw. Mouse events are filtered here and passed on to LookButton.
 */
#include "plugins/lyrics/ui/CImageButton.h"

#include "plugins/lyrics/CodePageText.h"
#include "plugins/lyrics/ui/VersepaneResources.h"
#include "platform/sys/CodePage.h"
#include "shared/pictures/PictureText.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lyrics {

namespace {

int StateCount(WORD mask) { return widgets::CountStripStates(mask, widgets::kFirstLookBit, kDrawStateCount); }

// Label bytes are in the legacy code page; only 932 has double-byte characters.
int LabelCodePage() { return sys::LegacyCodePage() == "CP932" ? kCodePageJapanese : kCodePageWestern; }

} // namespace

CImageButton::CImageButton() {
  // -1 marks a look without a row, because 0 is the valid offset of the first row.
  m_rows.fill(-1);
  m_underRows.fill(-1);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CImageButton::~CImageButton() = default;

BOOL CImageButton::Create(int x, int y, int id, QWidget* owner, const char* name) {
  if (m_created || !owner) return FALSE;
  setParent(owner);
  setObjectName(QString::number(id));
  setWindowTitle(QString::fromLatin1(name ? name : "Knobby"));
  setCursor(Qt::ArrowCursor);
  setGeometry(x, y, 0, 0);
  m_id = id;
  m_createdAt = QPoint(x, y);
  m_created = true;
  // Qt hides a widget when its parent is set, so it has to be shown again. It has no area until
  // SetImage resizes it.
  show();
  return TRUE;
}

BOOL CImageButton::Init(UINT pictureId, ButtonCallback notify, WORD stateMask, BOOL tabStop) {
  if (!notify) return FALSE;
  m_notify = std::move(notify);
  SetTabStop(tabStop);
  SetFlags(0, kButtonOn | kButtonFocused | kButtonDisabled | kButtonPressed);
  return SetImage(pictureId, stateMask);
}

bool CImageButton::ComputeRows(WORD mask, int rowHeight, Rows& rows) {
  const std::optional<widgets::StripRows> strip =
      widgets::RowsOfStrip(mask, widgets::kFirstLookBit, kDrawStateCount, rowHeight);
  if (!strip) {
    rows.fill(-1);
    return false;
  }
  rows = strip->offsets;
  return true;
}

BOOL CImageButton::SetImage(UINT pictureId, WORD stateMask) {
  if (m_main.GetWidth() != 0) return FALSE;
  if (!m_main.LoadFromResource(kVersepaneModule, pictureId, pictures::kPngResourceType)) return FALSE;
  const int states = StateCount(stateMask);
  // A mask that names no look would make the division below divide by zero. Releasing the picture
  // also lets a later call load again, since a loaded strip is refused above.
  if (states == 0) {
    m_main.Release();
    return FALSE;
  }
  // The strip's height is shared equally: 72 pixels with four looks give rows of 18.
  m_rowHeight = m_main.GetHeight() / states;
  ComputeRows(stateMask, m_rowHeight, m_rows);
  m_buttonWidth = m_main.GetWidth();
  resize(m_buttonWidth, m_rowHeight);
  return TRUE;
}

BOOL CImageButton::SetUnderImage(UINT pictureId, WORD stateMask, float alpha) {
  if (pictureId == 0) {
    m_under.Release();
    m_underRows.fill(-1);
    return TRUE;
  }
  if (m_under.GetWidth() != 0) return FALSE;
  if (!m_under.LoadFromResource(kVersepaneModule, pictureId, pictures::kPngResourceType)) return FALSE;
  // The rows use the main strip's row height, so SetImage must have run first and both strips need
  // rows of the same height.
  if (!ComputeRows(stateMask, m_rowHeight, m_underRows)) {
    m_under.Release();
    return FALSE;
  }
  m_underAlpha = alpha;
  return TRUE;
}

BOOL CImageButton::SetBackground(UINT pictureId, COLORREF transparent, const POINT* origin) {
  if (pictureId == 0) {
    m_background = QImage();
    m_key = {0, 1.0f};
    return TRUE;
  }
  // An existing snapshot is kept and only the transparent colour changes. To cut out a new one,
  // clear it first with picture id 0.
  if (!m_background.isNull()) {
    m_key = {transparent, 0.0f};
    return TRUE;
  }
  pictures::CPngImage picture;
  if (!picture.LoadFromResource(kVersepaneModule, pictureId, pictures::kPngResourceType)) return FALSE;
  const QPoint at = origin ? QPoint(origin->x, origin->y) : m_createdAt;
  // Only the top left corner must lie inside the picture; what reaches past its edge stays
  // transparent. Before SetImage the button is 0 by 0 and the call fails here.
  if (!picture.Image().rect().contains(at) || width() <= 0 || height() <= 0) return FALSE;
  QImage snapshot(size(), QImage::Format_ARGB32_Premultiplied);
  snapshot.fill(Qt::transparent);
  {
    QPainter painter(&snapshot);
    painter.drawImage(QPoint(0, 0), picture.Image(), QRect(at, size()));
  }
  m_background = snapshot;
  m_key = {transparent, 0.0f};
  return TRUE;
}

// Returns how many bytes of the text fit, or -1 for an empty box. With letters 10 pixels wide and
// a box of 30, two letters measure 21 and three 31, so the result is 2.
int CImageButton::FitText(const std::string& text, const QRect& rect) {
  if (rect.isEmpty()) return -1;
  const QFontMetrics metrics(m_labelFont);
  auto measure = [&](std::size_t bytes) {
    const QString shown = pictures::TextFromLegacy(text.substr(0, bytes).c_str());
    return QSize(metrics.horizontalAdvance(shown) + 1, metrics.height() + 1);
  };
  QSize whole = measure(text.size());
  if (whole.width() <= rect.width()) {
    m_fittedSize = whole;
    return static_cast<int>(text.size());
  }
  const int codePage = LabelCodePage();
  std::size_t fits = 0;
  m_fittedSize = QSize(0, whole.height());
  for (std::size_t at = 0; at < text.size();) {
    // Steps by whole characters, so a double-byte character is never cut in half.
    const std::size_t next = at + CharLength(codePage, text, at);
    const QSize size = measure(next);
    if (size.width() > rect.width()) break;
    fits = next;
    m_fittedSize = size;
    at = next;
  }
  return static_cast<int>(fits);
}

BOOL CImageButton::SetLabel(const QFont* font, const std::string& text, WORD stateMask, const RECT* rects, int count,
                            UINT align, COLORREF colour, float alphaEnabled, float alphaDisabled, BOOL* truncated,
                            BOOL redraw) {
  // Switched off first, so that any failure below leaves the button without a label.
  m_labelOn = false;
  if (!font || !rects) {
    m_label.Clear();
    return FALSE;
  }
  m_labelFont = *font;
  // FitText measures with m_labelFont, so the font is stored before this call.
  if (!m_label.Set(stateMask, widgets::kFirstLookBit, kDrawStateCount, rects, count,
                   [&](const QRect& box) { return FitText(text, box); }))
    return FALSE;
  m_labelText = text;
  m_align = align;
  m_labelColour = colour;
  m_alphaEnabled = alphaEnabled;
  m_alphaDisabled = alphaDisabled;
  m_labelOn = true;
  if (truncated) *truncated = m_label.Cuts(static_cast<int>(text.size())) ? TRUE : FALSE;
  if (redraw) Redraw();
  return TRUE;
}

BOOL CImageButton::SetHitRects(WORD stateMask, const RECT* rects, int count) {
  return SetHitAreas(stateMask, rects, count) ? TRUE : FALSE;
}

void CImageButton::SetTabStop(BOOL tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus); }

// The widget object stays alive, only hidden. Clearing m_created stops Redraw and lets Create run
// again.
BOOL CImageButton::Destroy() {
  m_main.Release();
  m_under.Release();
  m_background = QImage();
  m_created = false;
  hide();
  return TRUE;
}

// Finds the look to draw for one layer, replacing a look the layer lacks. A layer may have none at
// all, so the callers still test the result before drawing.
DrawState CImageButton::GetStateRow(DrawState state, ButtonLayer layer) const {
  widgets::LookPresence present{};
  for (int s = 0; s < kDrawStateCount; ++s) {
    switch (layer) {
      case ButtonLayer::Main: present[s] = m_rows[s] >= 0; break;
      case ButtonLayer::Under: present[s] = m_underRows[s] >= 0; break;
      case ButtonLayer::Label: present[s] = m_label.Has(s); break;
      case ButtonLayer::HitRect: present[s] = HitAreas().Has(s); break;
    }
  }
  return static_cast<DrawState>(widgets::SubstituteLook(state, present));
}

void CImageButton::DrawStrip(QPainter& painter, const pictures::CPngImage& strip, const Rows& rows, DrawState state,
                             float alpha) {
  const int offset = rows[state];
  if (strip.GetWidth() == 0 || offset < 0) return;
  pictures::DeviceContext dc;
  dc.painter = &painter;
  strip.Draw(&dc, 0, 0, m_buttonWidth, m_rowHeight, 0, offset, m_buttonWidth, m_rowHeight, alpha, &m_key, 1);
}

void CImageButton::Paint(DrawState state, QImage& target) {
  QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  // Layers are painted from back to front: background, under strip, main strip, label.
  if (!m_background.isNull()) painter.drawImage(0, 0, m_background);
  DrawStrip(painter, m_under, m_underRows, GetStateRow(state, ButtonLayer::Under), m_underAlpha);
  DrawStrip(painter, m_main, m_rows, GetStateRow(state, ButtonLayer::Main), 1.0f);
  if (m_labelOn) {
    const DrawState labelState = GetStateRow(state, ButtonLayer::Label);
    QRect box = m_label.Box(labelState);
    const int fitted = m_label.Length(labelState);
    if (m_label.Has(labelState) && fitted > 0) {
      if (m_align & kLabelCentreVertically) {
        box = QRect(box.left(), box.top() + (box.height() - m_fittedSize.height()) / 2, box.width(), m_fittedSize.height());
      }
      pictures::DeviceContext dc{&painter, m_labelFont, m_labelColour, TRANSPARENT};
      // QRect's right() and bottom() are the last pixels inside, while a RECT ends one past them.
      const RECT rect{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
      const int align = (m_align & kLabelRight) ? 2 : (m_align & kLabelCentre) ? 1 : 0;
      const std::string shown = m_labelText.substr(0, static_cast<std::size_t>(fitted));
      pictures::DrawTextInRect(&dc, shown.c_str(), &rect, align, IsEnabled() ? m_alphaEnabled : m_alphaDisabled);
    }
  }
  painter.end();
  target = canvas;
}

void CImageButton::Redraw() {
  if (!m_created) return;
  Paint(GetDrawState(), m_picture);
  update();
}

void CImageButton::Notify(int value, int extra) {
  if (m_notify) m_notify(m_id, value, extra);
}

void CImageButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && IsEnabled()) LookButton::mousePressEvent(event);
}

void CImageButton::mouseMoveEvent(QMouseEvent* event) {
  if (Tracking() && IsEnabled()) LookButton::mouseMoveEvent(event);
}

void CImageButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !Tracking() || !IsEnabled()) return;
  // The release point is handled as a last move, so LookButton judges the release by the final
  // position.
  mouseMoveEvent(event);
  LookButton::mouseReleaseEvent(event);
}

void CImageButton::keyPressEvent(QKeyEvent* event) {
  if (!IsEnabled()) return;
  // The first argument tells a press (0x100) from a release (0x101); the fourth is 2 for an
  // auto-repeated key, otherwise 1. The key code is Qt's.
  if (m_keyCallback) m_keyCallback(0x100, m_id, event->key(), event->isAutoRepeat() ? 2 : 1, 0);
  QWidget::keyPressEvent(event);
}

void CImageButton::keyReleaseEvent(QKeyEvent* event) {
  if (!IsEnabled()) return;
  if (m_keyCallback) m_keyCallback(0x101, m_id, event->key(), 1, 0);
  QWidget::keyReleaseEvent(event);
}

void CImageButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, m_picture);
}

} // namespace lyrics
