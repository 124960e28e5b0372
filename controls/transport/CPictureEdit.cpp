/*
 * Edits a byte string with its own caret and selection and paints it over a picture. Key and mouse
 * handlers change the text and the indexes, then call Refresh, which derives the alignment, the
 * scroll offset and the caret rectangle in that order and requests a repaint. Painting and hit
 * testing both start from the sum of the alignment and scroll offsets, so the two must be kept in
 * step. The owner hears of Enter, Escape and focus loss through the callback.
 */
#include "controls/transport/CPictureEdit.h"

#include "controls/transport/PanelServices.h"
#include "platform/sys/CodePage.h"
#include "shared/pictures/PictureText.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace transport {

namespace {

constexpr int kInsertCaretWidth = 2;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kEscape = 27;
constexpr unsigned char kFirstPrintable = 32;

QColor ColourOf(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

} // namespace

CPictureEdit::CPictureEdit() {
  setFocusPolicy(Qt::StrongFocus);
  // With input methods off, typed characters arrive as plain key events, the only way in that
  // keyPressEvent handles.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setCursor(Qt::IBeamCursor);
}

CPictureEdit::~CPictureEdit() = default;

BOOL CPictureEdit::Create(DWORD style, const QRect& rect, QWidget* parent, UINT id,
                          const QFont* font, const pictures::CPngImage* background) {
  // Only the pointer is kept, and Font() reads it at every measurement and paint, so the font must
  // outlive the field.
  m_pFont = font;
  if (background && !m_background.LoadFromImage(background, nullptr)) return FALSE;
  m_style = style;
  m_id = id;
  setParent(parent);
  setGeometry(rect);
  // Creation: aligned, scrolled towards the start, with a caret.
  Align();
  ScrollForCaret(false);
  PlaceCaret();
  return TRUE;
}

BOOL CPictureEdit::CreateWithPicture(DWORD style, const QRect& rect, QWidget* parent, UINT id,
                                     const QFont* font, UINT pictureId) {
  pictures::CPngImage picture;
  // The picture can be local because Create takes a copy of it.
  if (!picture.LoadFromResource(ResourceModule(), pictureId, pictures::kPngResourceType)) return FALSE;
  return Create(style, rect, parent, id, font, &picture);
}

void CPictureEdit::Notify(UINT code) {
  if (m_notify) m_notify(m_id, code);
}

int CPictureEdit::Width(std::string_view text) const {
  // A view need not end in a zero byte, which the conversion from a C string relies on, hence the
  // copy.
  const std::string bytes(text);
  return QFontMetrics(Font()).horizontalAdvance(pictures::TextFromLegacy(bytes.c_str()));
}

void CPictureEdit::GetTextExtent(const char* text, SIZE* size) const {
  if (!size) return;
  *size = SIZE{};
  if (!text) return;
  size->cx = Width(text);
  size->cy = QFontMetrics(Font()).height();
}

UINT CPictureEdit::Clamp(UINT index) const {
  return std::min<UINT>(index, static_cast<UINT>(m_strText.size()));
}

// Both ends are clamped before comparing, so an anchor of 5 and an end of 6 in a 5-byte text count
// as no selection.
bool CPictureEdit::HasSelection() const { return Clamp(m_nSelAnchor) != Clamp(m_nSelEnd); }

void CPictureEdit::SetText(const std::string& text) {
  m_strText = text;
  m_nCaret = static_cast<UINT>(m_strText.size());
  m_nSelAnchor = 0;
  m_nSelEnd = 0;
  Refresh(TRUE);
}

BOOL CPictureEdit::GetText(std::string& out) const {
  out = m_strText;
  return TRUE;
}

void CPictureEdit::SetSel(UINT start, UINT end) {
  m_nSelAnchor = start;
  m_nSelEnd = end == 0xFFFFFFFFu ? static_cast<UINT>(m_strText.size()) : end;
  // Marks the range as a running selection: a following Shift+arrow extends it from this anchor,
  // and a plain arrow collapses it.
  m_bSelecting = true;
  m_nCaret = Clamp(m_nSelEnd);
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
  Refresh(TRUE);
}

// In a field of 100 pixels a text of 60 starts at 40 when right-aligned and at 20 when centred. A
// text of 130 starts at -30 when right-aligned, which keeps its end in view, and at 0 when
// centred.
void CPictureEdit::Align() {
  const int w = Width(m_strText);
  if (m_style & ES_RIGHT)
    m_nAlign = width() - w;
  else if ((m_style & ES_CENTER) && width() > w)
    m_nAlign = (width() - w) / 2;
  else
    m_nAlign = 0;
}

void CPictureEdit::ScrollForCaret(bool towardsEnd) {
  const int left = Width(std::string_view(m_strText).substr(0, Clamp(m_nCaret)));
  // At least 1, so that the stepping loop below always moves on and ends.
  const int step = std::max(1, Width("a"));
  // The work is done on the real text origin p. With a width of 100, a caret 130 pixels into the
  // text and p at 0, scrolling towards the end gives p = -30. Back from there to a caret at 10,
  // with an "a" of 8 pixels, p goes through -22 and -14 to -6, and the caret shows at 4.
  int p = m_nScroll + m_nAlign;
  if (towardsEnd) {
    // The caret lands on the right edge.
    if (left > width() - p) p = width() - left;
  } else {
    // The text moves right one "a" at a time until the caret shows or the text is home.
    while (left < -p) {
      p += step;
      if (p >= 0) {
        p = 0;
        break;
      }
    }
  }
  // The scroll offset is stored relative to the alignment, so Align must have run before this
  // method.
  m_nScroll = p - m_nAlign;
}

void CPictureEdit::PlaceCaret() {
  const int caretWidth = m_bInsert ? kInsertCaretWidth : Width("a");
  int x = Width(std::string_view(m_strText).substr(0, Clamp(m_nCaret))) + m_nScroll + m_nAlign;
  // Scrolling towards the end can put the caret exactly on the right edge, where nothing of it
  // would show; it is pulled back to leave 2 pixels visible.
  if (x + kInsertCaretWidth > width()) x = width() - kInsertCaretWidth;
  m_caret = QRect(x, 0, caretWidth, height());
}

// The order matters: the scroll offset builds on the alignment, and the caret rectangle on both.
BOOL CPictureEdit::Refresh(BOOL towardsEnd) {
  Align();
  ScrollForCaret(towardsEnd);
  PlaceCaret();
  m_caretShown = hasFocus();
  update();
  return TRUE;
}

// Walks the characters, adding up their widths from the text origin. Points left or right of the
// text match at any height, while points on a character must lie within the font's height. On
// FALSE `index` is left untouched.
BOOL CPictureEdit::HitTest(QPoint pt, UINT* index) const {
  const QFontMetrics metrics(Font());
  const int origin = m_nScroll + m_nAlign;
  int x0 = origin;
  for (UINT i = 0; i < m_strText.size(); ++i) {
    const int cw = Width(std::string_view(m_strText).substr(i, 1));
    if (pt.x() >= x0 && pt.x() < x0 + cw && pt.y() >= 0 && pt.y() < metrics.height()) {
      // The nearer gap wins: for a character 10 pixels wide starting at 20, x = 23 gives its own
      // index and x = 26 the next one.
      if (index) *index = pt.x() - x0 < cw / 2 ? i : i + 1;
      return TRUE;
    }
    x0 += cw;
  }
  if (pt.x() < origin) {
    if (index) *index = 0;
    return TRUE;
  }
  if (pt.x() > x0) {
    if (index) *index = static_cast<UINT>(m_strText.size());
    return TRUE;
  }
  return FALSE;
}

// Removes the selection if there is one, otherwise the byte after the caret. It neither places the
// caret nor repaints, so callers follow it with Refresh.
BOOL CPictureEdit::DeleteAtCaret() {
  if (m_strText.empty()) return TRUE;
  if (HasSelection()) {
    const UINT low = std::min(Clamp(m_nSelAnchor), Clamp(m_nSelEnd));
    const UINT high = std::max(Clamp(m_nSelAnchor), Clamp(m_nSelEnd));
    m_nCaret = low;
    m_strText.erase(low, high - low);
    m_nSelAnchor = 0;
    m_nSelEnd = 0;
  } else if (Clamp(m_nCaret) < m_strText.size()) {
    m_strText.erase(Clamp(m_nCaret), 1);
  }
  m_nCaret = Clamp(m_nCaret);
  Align();
  ScrollForCaret(true);
  return TRUE;
}

BOOL CPictureEdit::Backspace() {
  // With a selection the caret is not stepped back, as DeleteAtCaret removes the range and puts
  // the caret at its lower end.
  if (!HasSelection() && m_nCaret > 0) --m_nCaret;
  return DeleteAtCaret();
}

BOOL CPictureEdit::InsertChar(char ch) {
  // One call serves both cases, so overwriting with a selection removes just the selection and not
  // a further byte.
  if (HasSelection() || !m_bInsert) DeleteAtCaret();
  // Insertion beyond the end of the string would be undefined, so the index is clamped first.
  m_nCaret = Clamp(m_nCaret);
  m_strText.insert(m_strText.begin() + m_nCaret, ch);
  ++m_nCaret;
  return Refresh(TRUE);
}

void CPictureEdit::OnChar(std::string_view bytes) {
  // A character of more than one byte (a lead byte and its trail) is never entered.
  if (bytes.size() != 1) return;
  // Unsigned, because bytes above 127 could be negative as plain char and would then fail the test
  // for printable characters.
  const auto ch = static_cast<unsigned char>(bytes[0]);
  if (ch == kBackspace || ch == kEscape || ch < kFirstPrintable) return;
  InsertChar(static_cast<char>(ch));
}

void CPictureEdit::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const UINT length = static_cast<UINT>(m_strText.size());
  switch (event->key()) {
    case Qt::Key_Backspace:
      if (Backspace()) Refresh(FALSE);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: Notify(IDOK); return;
    case Qt::Key_Escape: Notify(IDCANCEL); return;
    case Qt::Key_End:
      m_nCaret = length;
      Refresh(TRUE);
      return;
    case Qt::Key_Home:
      m_nCaret = 0;
      Refresh(FALSE);
      return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const bool right = event->key() == Qt::Key_Right;
      if (shift) {
        if (!m_bSelecting) {
          m_nSelAnchor = m_nCaret;
          m_bSelecting = true;
        }
        // Computed before the caret moves. With the caret at 1 in "hello" and no selection
        // running, Shift+Right twice keeps the anchor at 1 and takes the end to 2 and then 3,
        // selecting "el".
        m_nSelEnd = right ? m_nCaret + 1 : (m_nCaret > 0 ? m_nCaret - 1 : 0);
      } else if (m_bSelecting) {
        // The first arrow without Shift collapses the selection and still moves the caret.
        m_nSelAnchor = m_nSelEnd;
        m_bSelecting = false;
      }
      if (right && m_nCaret < length) ++m_nCaret;
      if (!right && m_nCaret > 0) --m_nCaret;
      Refresh(right ? TRUE : FALSE);
      return;
    }
    case Qt::Key_Insert:
      m_bInsert = !m_bInsert;
      Refresh(TRUE);
      return;
    case Qt::Key_Delete:
      if (DeleteAtCaret()) Refresh(TRUE);
      return;
    default: break;
  }
  // Tab also ends up here, since focusNextPrevChild refuses it, and OnChar drops it as a control
  // character.
  if (!event->text().isEmpty()) OnChar(sys::LegacyFromWide(event->text().toStdWString()));
}

void CPictureEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  m_captured = true;
  UINT index = 0;
  HitTest(event->position().toPoint(), &index);
  if (!(event->modifiers() & Qt::ShiftModifier)) {
    m_bSelecting = false;
    m_nSelAnchor = index;
  } else if (!m_bSelecting) {
    // Shift extends from where the caret stood before the click; the caret itself moves only with
    // a drag or the release.
    m_nSelAnchor = m_nCaret;
    m_bSelecting = true;
  }
  m_nSelEnd = index;
  update();
}

void CPictureEdit::mouseMoveEvent(QMouseEvent* event) {
  UINT index = 0;
  if (!m_captured || !HitTest(event->position().toPoint(), &index) || index == m_nCaret) return;
  m_nSelEnd = index;
  m_nCaret = index;
  m_bSelecting = true;
  Refresh(TRUE);
}

void CPictureEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_captured) return;
  m_captured = false;
  UINT index = 0;
  if (HitTest(event->position().toPoint(), &index)) m_nCaret = index;
  Refresh(TRUE);
}

// The second press comes here instead of mousePressEvent, so m_captured stays false and the
// release that follows leaves this selection alone.
void CPictureEdit::mouseDoubleClickEvent(QMouseEvent*) {
  if (m_strText.empty()) return;
  m_nSelAnchor = 0;
  m_nSelEnd = static_cast<UINT>(m_strText.size());
  m_nCaret = m_nSelEnd;
  Refresh(TRUE);
}

void CPictureEdit::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  Refresh(TRUE);
}

void CPictureEdit::focusOutEvent(QFocusEvent* event) {
  // The callback runs first and this method goes on using the field afterwards, so the callback
  // must not delete it.
  Notify(kEditKillFocus);
  QWidget::focusOutEvent(event);
  m_caretShown = false;
  update();
}

void CPictureEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  m_background.Draw(&dc, 0, 0);
  const QString text = pictures::TextFromLegacy(m_strText.c_str());
  const int origin = m_nScroll + m_nAlign;
  const QRect textRect(origin, 0, std::max(0, width() - origin), height());
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
  painter.setFont(Font());
  painter.setPen(ColourOf(m_crText));
  painter.drawText(textRect, flags, text);
  // The band covers the text already drawn, so the same text is drawn again in the same rectangle,
  // clipped to the band; the glyphs therefore line up with those outside.
  if (HasSelection()) {
    const UINT low = std::min(Clamp(m_nSelAnchor), Clamp(m_nSelEnd));
    const UINT high = std::max(Clamp(m_nSelAnchor), Clamp(m_nSelEnd));
    const int from = origin + Width(std::string_view(m_strText).substr(0, low));
    const int to = origin + Width(std::string_view(m_strText).substr(0, high));
    const QRect band(from, 0, to - from, height());
    painter.fillRect(band, palette().color(QPalette::Highlight));
    painter.save();
    painter.setClipRect(band);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(textRect, flags, text);
    painter.restore();
  }
  if (m_caretShown) {
    // XOR with white inverts the pixels beneath, so the caret has to be painted last.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(m_caret, Qt::white);
  }
}

} // namespace transport
