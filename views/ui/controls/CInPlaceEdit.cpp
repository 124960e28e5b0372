/*
 * Opens a focused edit over a cell and passes both typed keys and text committed by an input
 * method through one digit check, Refuses.
 */
#include "views/ui/controls/CInPlaceEdit.h"

#include "platform/sys/CodePage.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace views {

CInPlaceEdit::CInPlaceEdit() {
  // The frame's shortcut filter leaves the keys of a widget that takes text input alone.
  setAttribute(Qt::WA_InputMethodEnabled, true);
}

BOOL CInPlaceEdit::Create(DWORD style, const QRect& rect, QWidget* parent, UINT id, const QFont* font) {
  // Stored first, so the digit rule already holds for the first key.
  m_style = style;
  if (!transport::CInplaceEdit::Create(style, rect, parent, id, nullptr, font)) return FALSE;
  setObjectName(QString::number(id));
  show();
  setFocus(Qt::OtherFocusReason);
  return TRUE;
}

// Empty text is never refused, as all_of is true on an empty range.
bool CInPlaceEdit::Refuses(const QString& text) const {
  return (m_style & ES_NUMBER) &&
         !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Control characters such as Backspace are not printable and reach the base class even with
  // ES_NUMBER.
  if (!text.isEmpty() && text.at(0).isPrint() && Refuses(text)) return;
  transport::CInplaceEdit::keyPressEvent(event);
}

void CInPlaceEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString text = event->commitString();
  // Checked as a whole: with ES_NUMBER a commit of "12a" enters nothing, not 12.
  if (!text.isEmpty() && !Refuses(text))
    for (QChar c : text) OnChar(sys::LegacyFromWide(std::wstring(1, static_cast<wchar_t>(c.unicode()))));
  event->accept();
}

} // namespace views
