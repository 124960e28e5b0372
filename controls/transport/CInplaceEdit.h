#pragma once
// CInplaceEdit: the editor that a value display shows over itself. Enter, Escape and the up
// and down arrows end the edit: the key is remembered (m_nEndKey) and the focus goes back to
// the display, whose kill-focus handling then accepts or discards the text. [UI thread]

#include "controls/transport/CPictureEdit.h"

namespace transport {

/// Virtual-key codes that end an edit.
inline constexpr UINT VK_RETURN = 13;
inline constexpr UINT VK_ESCAPE = 27;
inline constexpr UINT VK_UP = 38;
inline constexpr UINT VK_DOWN = 40;

class CInplaceEdit : public CPictureEdit {
 public:
  /// CPictureEdit's Create with a copy of `font` (null: the widget's font).
  BOOL Create(DWORD style, const QRect& rect, QWidget* parent, UINT id,
              const pictures::CPngImage* background, const QFont* font);

  /// The key that ended the last edit; Escape before the first and never reset.
  UINT EndKey() const { return m_nEndKey; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QFont m_font;
  UINT m_nEndKey = VK_ESCAPE;
};

} // namespace transport
