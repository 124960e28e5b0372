#pragma once
// CInPlaceEdit: the edit that the frame's bars and the track views open over a cell or a field.
// It is the transport bar's in-place edit (Enter, Escape, Up and Down end the edit, remember
// the key and hand the focus to the parent) made to take the focus when created and to keep
// every key typed into it from the frame's shortcuts: it says it takes text input, and text
// that an input method commits is entered as typed characters. With ES_NUMBER it takes digits
// only. Owners read EndKey when it loses the focus: anything but Escape takes the text.
// [UI thread]

#include "controls/transport/CInplaceEdit.h"

namespace views {

/// Only digits may be typed.
inline constexpr DWORD ES_NUMBER = 0x2000;

class CInPlaceEdit : public transport::CInplaceEdit {
 public:
  CInPlaceEdit();

  /// Becomes a child of `parent` at `rect` with id `id` (its object name) and a copy of `font`
  /// (null: the widget's), shows itself and takes the focus; FALSE when it cannot be made.
  BOOL Create(DWORD style, const QRect& rect, QWidget* parent, UINT id, const QFont* font);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  bool Refuses(const QString& text) const;

  DWORD m_style = 0;
};

} // namespace views
