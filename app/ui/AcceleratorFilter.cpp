#include "app/ui/AcceleratorFilter.h"

#include "app/ui/CommandDispatcher.h"
#include "app/ui/KeyMapping.h"
#include "pluginhost/ui/CPinFrame.h"
#include "pluginsdk/pages/KeyMessage.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace app {

namespace {

bool KeepsItsKeys(const QObject* target) {
  // A widget that takes text input (a web page's focused field among them) says so by the
  // input-method attribute.
  const auto* widget = qobject_cast<const QWidget*>(target);
  if (widget && widget->testAttribute(Qt::WA_InputMethodEnabled)) return true;
  return qobject_cast<const QLineEdit*>(target) || qobject_cast<const QTextEdit*>(target) ||
         qobject_cast<const QPlainTextEdit*>(target) ||
         qobject_cast<const QAbstractSpinBox*>(target);
}

} // namespace

AcceleratorFilter::AcceleratorFilter(Lookup lookup, const CommandDispatcher& dispatcher,
                                     QObject* parent)
    : QObject(parent), m_lookup(std::move(lookup)), m_dispatcher(dispatcher) {}

int AcceleratorFilter::TranslateUserAccelerator(QObject* target, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !m_lookup) return 0;
  if (KeepsItsKeys(target) || KeepsItsKeys(QApplication::focusWidget())) return 0;
  const auto* key = static_cast<QKeyEvent*>(event);
  std::uint8_t flags = 0;
  std::uint16_t virtualKey = 0;
  if (!FromQtKey(key->keyCombination(), flags, virtualKey)) return 0;
  return Run(flags, virtualKey);
}

int AcceleratorFilter::TranslateKeyMessage(const MSG& message) {
  using namespace pluginpages;
  if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || !m_lookup) return 0;
  if (KeepsItsKeys(QApplication::focusWidget())) return 0;
  std::uint8_t flags = 0;
  std::uint16_t virtualKey = 0;
  if (!FromKeyMessage(static_cast<std::uint16_t>(message.wParam), message.lParam & kExtendedKeyBit,
                      QApplication::keyboardModifiers(), flags, virtualKey))
    return 0;
  return Run(flags, virtualKey);
}

int AcceleratorFilter::Run(std::uint8_t flags, std::uint16_t virtualKey) {
  const std::uint16_t command = m_lookup(flags, virtualKey);
  if (command == 0) return 0;
  m_dispatcher.Dispatch(command);
  return 1;
}

bool AcceleratorFilter::eventFilter(QObject* watched, QEvent* event) {
  // Only the widget a key press is delivered to, not each parent it propagates through.
  // Only where Qt delivers the key first (the focus widget, or the window without one), not
  // each parent it propagates to when the receiver ignores it.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const QWidget* focus = QApplication::focusWidget();
  const auto* widget = static_cast<const QWidget*>(watched);
  if (focus ? widget != focus : !widget->isWindow()) return false;
  if (dynamic_cast<const pluginui::CPinFrame*>(widget->window())) return false;
  // An open menu or modal dialog has the keyboard: its keys are its own, as they were in a
  // loop of its own.
  if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
  return TranslateUserAccelerator(watched, event) == 1;
}

} // namespace app
