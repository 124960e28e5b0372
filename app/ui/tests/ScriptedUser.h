#pragma once
// A user who does one thing after another as the screen shows it ready: each step waits until
// what it needs has come up (a menu, a dialog with the focus), then acts. The steps run from a
// timer, so they go on inside the loops that menus and modal dialogs run of their own. Keys go
// where the window system sends them: to the open popup menu, else to the window that has the
// keyboard focus (which passes them on to its focused widget).

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace app::testing {

class ScriptedUser {
 public:
  struct Step {
    std::function<bool()> ready;  ///< what the step waits for
    std::function<void()> act;    ///< what the user then does
  };

  explicit ScriptedUser(std::vector<Step> steps) : m_steps(std::move(steps)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Next(); });
    m_timer.start(20);
  }

  /// Every step's act has begun.
  bool Done() const { return m_begun == m_steps.size(); }

 private:
  void Next() {
    if (m_begun < m_next || Done() || !m_steps[m_next].ready()) return;
    // The act runs from the event queue, not from this timer's round: an act may open a loop
    // of its own (a key that opens a dialog), and Qt fires no timer inside its own handler, so
    // the steps after would never come. The next step waits until this act has begun.
    const std::size_t step = m_next++;
    QMetaObject::invokeMethod(
        &m_timer,
        [this, step] {
          m_begun = step + 1;
          m_steps[step].act();
        },
        Qt::QueuedConnection);
  }

  std::vector<Step> m_steps;
  std::size_t m_next = 0;   ///< the step to do next
  std::size_t m_begun = 0;  ///< the steps whose act has begun
  QTimer m_timer;
};

/// The window the user's keys go to: the open popup's, which has the keyboard to itself, else
/// the one with the keyboard focus. When a popup closes the window system gives the focus back
/// to the window below, the open modal dialog's; the offscreen platform leaves it with none.
inline QWindow* KeyWindow() {
  if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->windowHandle()) return popup->windowHandle();
  if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal->windowHandle() : nullptr;
}

/// Presses `key` (with `modifiers`) in the window that has the keyboard focus.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  if (QWindow* window = KeyWindow()) QTest::keyClick(window, key, modifiers);
}

/// Types `text` key by key into the window that has the keyboard focus.
inline void TypeText(const QString& text) {
  for (QChar c : text) {
    QWindow* window = KeyWindow();
    if (!window) return;
    QTest::keyClick(window, c.toLatin1());
  }
}

/// The open popup menu; null when none is open.
inline QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

/// Whether the open popup menu is the one titled `title` (its shortcut mark left out).
inline bool MenuOpen(const QString& title) { return OpenMenu() && OpenMenu()->title().remove('&') == title; }

/// The text of the open menu's highlighted item; empty when none is.
inline QString Highlighted() {
  QMenu* menu = OpenMenu();
  return menu && menu->activeAction() ? menu->activeAction()->text() : QString();
}

/// Presses Down in the open menu until its item `item` is highlighted; false when the menu has
/// no such item.
inline bool DownTo(const QString& item) {
  QMenu* menu = OpenMenu();
  if (!menu) return false;
  for (qsizetype i = 0; i <= menu->actions().size() && Highlighted() != item; ++i) PressKey(Qt::Key_Down);
  return Highlighted() == item;
}

/// The open modal dialog once it has the keyboard focus, when it is a `Dialog`; null before. A
/// dialog without the focus is asked to take it, as the user's click on it does.
template <class Dialog = QWidget>
Dialog* FocusedDialog() {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog || !dialog->windowHandle()) return nullptr;
  if (QGuiApplication::focusWindow() != dialog->windowHandle()) {
    dialog->activateWindow();
    return nullptr;
  }
  return qobject_cast<Dialog*>(dialog);
}

} // namespace app::testing
