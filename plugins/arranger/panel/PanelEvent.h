#pragma once
// The panel's private messages as Qt events: the message number maps onto an event type of
// its own, and the event carries the message's one parameter.

#include "platform/com/WinTypes.h"

#include <QEvent>

namespace arranger {

class PanelEvent final : public QEvent {
 public:
  PanelEvent(UINT message, DWORD value) : QEvent(TypeOf(message)), m_message(message), m_value(value) {}

  /// The event type that carries `message`.
  static QEvent::Type TypeOf(UINT message) { return static_cast<QEvent::Type>(QEvent::User + static_cast<int>(message)); }
  UINT Message() const { return m_message; }
  DWORD Value() const { return m_value; }

 private:
  UINT m_message;
  DWORD m_value;
};

} // namespace arranger
