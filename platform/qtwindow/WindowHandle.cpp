/*
 * Gives widgets window handles and carries messages to them as MessageEvents. HandleOf registers a
 * WidgetTarget and notes the handle both on the widget and in a map that WidgetOf reads. Posted
 * messages go through Qt's event queue, while sent ones end in SendToWidget on the widget's
 * thread. The widget's destruction removes the registration and the map entry.
 */
#include "platform/qtwindow/WindowHandle.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>

namespace qtwindow {

namespace {

const char* const kHandleProperty = "zolmWindowHandle";

// The target behind a widget's handle; it holds the widget weakly, so messages to a widget
// that has gone fail quietly.
class WidgetTarget final : public sys::MessageTarget {
 public:
  explicit WidgetTarget(QWidget* widget) : m_widget(widget) {}

  bool Post(UINT message, WPARAM wParam, LPARAM lParam) override {
    QWidget* widget = m_widget.data();
    if (widget == nullptr) return false;
    // The event queue takes ownership of the event and deletes it. True means queued, not handled.
    QCoreApplication::postEvent(widget, new MessageEvent(message, wParam, lParam));
    return true;
  }

  sys::LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override {
    QWidget* widget = m_widget.data();
    if (widget == nullptr) return 0;
    // A blocking queued call to the own thread would deadlock, so this case calls directly.
    if (QThread::currentThread() == widget->thread()) return SendToWidget(widget, message, wParam, lParam);
    sys::LRESULT result = 0;
    // Capturing locals by reference works because the sender waits here until the lambda has run.
    QMetaObject::invokeMethod(
        widget, [&] { result = SendToWidget(widget, message, wParam, lParam); },
        Qt::BlockingQueuedConnection);
    return result;
  }

  QPointer<QWidget> m_widget;
};

// No lock guards this map, so it belongs to the UI thread.
QHash<sys::HWND, QPointer<QWidget>>& Widgets() {
  static QHash<sys::HWND, QPointer<QWidget>> widgets;
  return widgets;
}

} // namespace

MessageEvent::MessageEvent(UINT message, WPARAM wParam, LPARAM lParam)
    : QEvent(EventType()), message(message), wParam(wParam), lParam(lParam) {}

QEvent::Type MessageEvent::EventType() {
  // Registered once, on first use; a second registration would yield a different type that
  // handlers comparing against EventType would miss.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

sys::HWND HandleOf(QWidget* widget) {
  if (widget == nullptr) return nullptr;
  const QVariant known = widget->property(kHandleProperty);
  if (known.isValid()) return reinterpret_cast<sys::HWND>(known.value<quintptr>());
  sys::HWND handle = sys::RegisterMessageTarget(std::make_shared<WidgetTarget>(widget));
  widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
  Widgets().insert(handle, widget);
  // Captures the handle alone: when `destroyed` is emitted, the QWidget part of the object is
  // already gone.
  QObject::connect(widget, &QObject::destroyed, [handle] {
    sys::UnregisterMessageTarget(handle);
    Widgets().remove(handle);
  });
  return handle;
}

QWidget* WidgetOf(sys::HWND handle) {
  auto found = Widgets().constFind(handle);
  return found == Widgets().constEnd() ? nullptr : found->data();
}

sys::LRESULT SendToWidget(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam) {
  // Sending is synchronous and leaves ownership here, so the event can live on the stack. The
  // result stays 0 if no handler sets it.
  MessageEvent event(message, wParam, lParam);
  QCoreApplication::sendEvent(widget, &event);
  return event.result;
}

} // namespace qtwindow
