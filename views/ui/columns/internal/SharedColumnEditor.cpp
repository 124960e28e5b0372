#include "views/ui/columns/internal/SharedColumnEditor.h"

#include <QKeyEvent>

namespace views {

void ColumnEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: m_lastKey = transport::VK_ESCAPE; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: m_lastKey = transport::VK_RETURN; break;
    default: m_lastKey = static_cast<unsigned>(event->key()); break;
  }
  app::CInPlaceEdit::keyPressEvent(event);
}

SharedColumnEditor& SharedColumnEditor::Get() {
  static SharedColumnEditor editor;
  return editor;
}

void SharedColumnEditor::Close() {
  // Hiding the focused edit moves the focus; without its notification that is no end of edit.
  if (ColumnEdit* open = edit.data()) {
    open->SetNotify(nullptr);
    open->hide();
    open->deleteLater();
  }
  if (CColumnSpin* openSpin = spin.data()) {
    openSpin->hide();
    openSpin->deleteLater();
  }
  edit.clear();
  spin.clear();
  owner = nullptr;
}

} // namespace views
