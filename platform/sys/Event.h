#pragma once
// Auto-reset and manual-reset events, as objects and through Windows-shaped handle calls.

#include "platform/sys/Waitable.h"

namespace sys {

/// How an event leaves the signalled state.
enum class EventReset {
  Auto,   ///< a successful wait resets it, so one signal releases one waiter
  Manual, ///< it stays set, releasing every waiter, until Reset()
};

/// A waitable event. Set takes no lock and allocates nothing, so real-time threads may signal
/// events; Reset holds the wait lock only to change the state.
class Event final : public Waitable {
public:
  /// An event of the given kind, initially set or not. [any thread]
  explicit Event(EventReset reset, bool initiallySet = false);

  /// Signals the event. An auto-reset event releases at most one waiter. Takes no lock.
  /// [any thread, real-time safe]
  void Set();

  /// Clears the signal. [any thread]
  void Reset();

  /// True while the event is signalled (a snapshot). [any thread]
  bool IsSet() const;

private:
  bool IsSignalled() const override;
  void Consume() override;

  const EventReset m_reset;
};

/// A new event (manual-reset when manualReset is TRUE), set when initialState is TRUE.
/// Release it with CloseHandle. Null when out of memory. [any thread]
HANDLE CreateEvent(BOOL manualReset, BOOL initialState);

/// Signals an event handle. FALSE for a null handle or one that is not an event. [any thread]
BOOL SetEvent(HANDLE event);

/// Clears an event handle. FALSE for a null handle or one that is not an event. [any thread]
BOOL ResetEvent(HANDLE event);

} // namespace sys
