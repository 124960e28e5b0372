/*
 * Keeps the editor's font and turns the ending keys into a focus change, while all keys still
 * reach CPictureEdit.
 */
#include "controls/transport/CInplaceEdit.h"

#include <QKeyEvent>

namespace transport {

BOOL CInplaceEdit::Create(DWORD style, const QRect& rect, QWidget* parent, UINT id,
                          const pictures::CPngImage* background, const QFont* font) {
  // The base gets a pointer to this member, so the caller's font need not outlive the call.
  m_font = font ? *font : QFont();
  return CPictureEdit::Create(style, rect, parent, id, &m_font, background);
}

void CInplaceEdit::keyPressEvent(QKeyEvent* event) {
  UINT endKey = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: endKey = VK_RETURN; break;
    case Qt::Key_Escape: endKey = VK_ESCAPE; break;
    case Qt::Key_Up: endKey = VK_UP; break;
    case Qt::Key_Down: endKey = VK_DOWN; break;
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right: update(); break;
    default: break;
  }
  if (endKey != 0) {
    // Stored before setFocus, because the kill-focus handling can run inside that call and needs
    // the key.
    m_nEndKey = endKey;
    // The focus change ends the edit through the kill-focus notification.
    if (parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  }
  CPictureEdit::keyPressEvent(event);
}

} // namespace transport
