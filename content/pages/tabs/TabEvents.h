#pragma once
// The private messages between the tabs and their views, as Qt events posted to a view: reload,
// the connection came up, the connection went down. [UI thread]

#include <QEvent>

namespace pages {

inline constexpr unsigned kWmTabRefresh = 0x3404;
inline constexpr unsigned kWmTabOnline = 0x3405;
inline constexpr unsigned kWmTabOffline = 0x3406;
/// The package library reported a change (posted from the library's thread).
inline constexpr unsigned kTabLibraryChanged = 0x3410;

class TabEvent final : public QEvent {
 public:
  explicit TabEvent(unsigned message) : QEvent(Type()), message(message) {}
  /// The event type of every TabEvent.
  static QEvent::Type Type();
  unsigned message;
};

/// Posts `message` to `target` (null: nothing).
void PostTabEvent(QObject* target, unsigned message);

} // namespace pages
