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
  CInPlaceEdit::keyPressEvent(event);
}

SharedColumnEditor& SharedColumnEditor::Get() {
  static SharedColumnEditor editor;
  return editor;
}

void SharedColumnEditor::Close() {
  // Forgotten first: hiding the focused edit moves the focus, and the kill-focus of an edit
  // that is no longer the open one ends nothing. Its notification stays, as Close may run
  // inside it.
  ColumnEdit* open = edit.data();
  CColumnSpin* openSpin = spin.data();
  edit.clear();
  spin.clear();
  owner = nullptr;
  if (open) {
    open->hide();
    open->deleteLater();
  }
  if (openSpin) {
    openSpin->hide();
    openSpin->deleteLater();
  }
}

bool SharedColumnEditor::IsOpen(const ColumnEdit* candidate) const { return candidate && edit.data() == candidate; }

} // namespace views
