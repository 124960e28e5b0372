#pragma once
// A user at the content window's menu bar: presses a menu's button with the mouse, goes down the
// open menu with the keys to an item, chooses it and types a path into the file dialog it opens,
// as the window system passes keys on (to the open popup menu, to the focused widget).

#include "content/pages/tests/TypedKeys.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <string>

namespace pages::testing {

/// Presses the menu-bar button of `menu` in `frame`; false when the frame has none.
inline bool PressMenu(QWidget* frame, const char* menu) {
  QWidget* button = frame->findChild<QWidget*>(QStringLiteral("MenuButton(%1)").arg(menu));
  if (!button) return false;
  // The mouse first moves onto the button, as a user's does.
  QTest::mouseMove(button);
  QTest::mouseClick(button, Qt::LeftButton);
  return true;
}

/// Once a menu opens, keys down to `item` and chooses it; once a file dialog opens, types
/// `path` into it.
class KeyboardUser {
 public:
  KeyboardUser(QWidget* frame, QString item, std::string path)
      : m_frame(frame->windowHandle()), m_item(std::move(item)), m_path(std::move(path)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
    m_timer.start(20);
  }
  bool chose = false;  ///< the item was reached and chosen
  bool typed = false;  ///< the path was typed into the dialog

 private:
  void Step() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && !chose) {
      // Down until the item is highlighted, as a user watching the menu does.
      const QList<QAction*> actions = menu->actions();
      for (qsizetype i = 0; i <= actions.size() && !(menu->activeAction() && menu->activeAction()->text() == m_item);
           ++i)
        QTest::keyClick(m_frame, Qt::Key_Down);
      chose = menu->activeAction() && menu->activeAction()->text() == m_item;
      QTest::keyClick(m_frame, chose ? Qt::Key_Return : Qt::Key_Escape);
      return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); dialog && !typed)
      typed = TypeIntoFileDialog(*dialog, m_path);
  }

  QWindow* m_frame;
  QString m_item;
  std::string m_path;
  QTimer m_timer;
};

} // namespace pages::testing
