#pragma once
// Keys typed as a user types them: sent to a window, which passes them on as the window system's
// keys are passed on (to the open popup menu, to the focused widget).

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <string>

namespace pages::testing {

/// Types `path` into the name field of the file dialog that has the focus, key by key, and
/// confirms it with Return; false (nothing typed) while the dialog does not have the focus yet,
/// which it is then asked to take.
inline bool TypeIntoFileDialog(QFileDialog& dialog, const std::string& path) {
  QWindow* window = dialog.windowHandle();
  if (!window || QGuiApplication::focusWindow() != window) {
    dialog.activateWindow();
    return false;
  }
  // As a click into the name field puts the focus there.
  if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) name->setFocus(Qt::MouseFocusReason);
  for (char key : path) QTest::keyClick(window, key);
  // The name's completion list may have opened on the way: it goes as a click beside it would
  // take it away, so that Return reaches the dialog.
  if (QWidget* completions = QApplication::activePopupWidget()) completions->hide();
  QTest::keyClick(window, Qt::Key_Return);
  return true;
}

} // namespace pages::testing
