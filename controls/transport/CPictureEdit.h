#pragma once
// CPictureEdit: a single-line text field drawn over a background picture in its owner's
// colours, with its own caret, selection, insert and overwrite modes, alignment (left, centred
// or right) and horizontal scrolling of a text longer than the field. Texts are bytes in the
// legacy code page; a character that takes more than one byte there is never entered.
//
// Indexes count bytes. The selection end may lie one past the text (Shift+Right at its end);
// every use clamps it to the text. The field tells its owner what happens through a callback:
// kEditKillFocus when it loses the focus, IDOK on Enter and IDCANCEL on Escape. [UI thread]

#include "platform/com/GdiTypes.h"
#include "platform/com/PropertyPage.h"
#include "shared/pictures/CPngImage.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

namespace transport {

/// Alignment styles of the field; other edit styles have no effect.
inline constexpr DWORD ES_CENTER = 0x1;
inline constexpr DWORD ES_RIGHT = 0x2;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;

/// What the field tells its owner.
inline constexpr UINT kEditKillFocus = 0x200;
inline constexpr UINT IDOK = 1;
inline constexpr UINT IDCANCEL = 2;
using EditNotify = std::function<void(UINT id, UINT code)>;

class CPictureEdit : public QWidget {
 public:
  CPictureEdit();
  ~CPictureEdit() override;

  /// Becomes a child of `parent` at `rect` with id `id`, the font (not owned; null: the
  /// widget's) and a copy of `background` (FALSE when the copy fails).
  BOOL Create(DWORD style, const QRect& rect, QWidget* parent, UINT id, const QFont* font,
              const pictures::CPngImage* background);
  /// The same with picture `pictureId` of the module's resources.
  BOOL CreateWithPicture(DWORD style, const QRect& rect, QWidget* parent, UINT id,
                         const QFont* font, UINT pictureId);
  void SetNotify(EditNotify notify) { m_notify = std::move(notify); }
  void SetTextColour(COLORREF colour) { m_crText = colour; }

  /// Replaces the text; the caret goes to its end and the selection is cleared.
  void SetText(const std::string& text);
  BOOL GetText(std::string& out) const;
  const std::string& Text() const { return m_strText; }
  /// Selects from `start` to `end` (0xFFFFFFFF: the text's end); the caret goes to the end.
  void SetSel(UINT start, UINT end);
  /// Aligns, scrolls for the caret (towards the end or the start), places the caret, repaints.
  BOOL Refresh(BOOL towardsEnd);
  /// The character index under the point; FALSE when it is on no character and neither left
  /// nor right of the whole text.
  BOOL HitTest(QPoint pt, UINT* index) const;
  /// The size of `text` in the field's font; zero for a null text.
  void GetTextExtent(const char* text, SIZE* size) const;

  UINT Caret() const { return m_nCaret; }
  UINT SelectionAnchor() const { return m_nSelAnchor; }
  UINT SelectionEnd() const { return m_nSelEnd; }
  bool InsertMode() const { return m_bInsert; }
  /// Where the caret is placed, and whether it shows (while the field has the focus).
  QRect CaretRect() const { return m_caret; }
  bool CaretShown() const { return m_caretShown; }
  /// Where the text starts: the alignment and scroll offsets from the left edge.
  int TextOrigin() const { return m_nAlign + m_nScroll; }
  UINT Id() const { return m_id; }

 protected:
  /// One typed character, as its legacy code-page bytes.
  void OnChar(std::string_view bytes);
  void Notify(UINT code);

  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  QFont Font() const { return m_pFont ? *m_pFont : font(); }
  int Width(std::string_view text) const;
  UINT Clamp(UINT index) const;
  bool HasSelection() const;
  void Align();
  void ScrollForCaret(bool towardsEnd);
  void PlaceCaret();
  BOOL DeleteAtCaret();
  BOOL Backspace();
  BOOL InsertChar(char ch);

  pictures::CPngImage m_background;
  std::string m_strText;
  UINT m_nCaret = 0;
  bool m_bInsert = true;
  UINT m_nSelAnchor = 0;
  UINT m_nSelEnd = 0;
  bool m_bSelecting = false;
  int m_nAlign = 0;
  int m_nScroll = 0;
  const QFont* m_pFont = nullptr;
  COLORREF m_crText = RGB(0, 0, 0);
  DWORD m_style = 0;
  UINT m_id = 0;
  bool m_captured = false;
  QRect m_caret;
  bool m_caretShown = false;
  EditNotify m_notify;
};

} // namespace transport
