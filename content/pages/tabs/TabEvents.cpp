/*
 * Gives the tabs' private messages one shared Qt event type and queues them for their target.
 */
#include "content/pages/tabs/TabEvents.h"

#include <QCoreApplication>

namespace pages {

QEvent::Type TabEvent::Type() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

void PostTabEvent(QObject* target, unsigned message) {
  // The event queue takes ownership of the event and deletes it after delivery.
  if (target) QCoreApplication::postEvent(target, new TabEvent(message));
}

} // namespace pages
