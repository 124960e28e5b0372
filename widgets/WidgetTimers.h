#pragma once
// Where the widgets of this folder get their timers: Qt timers in the program, a hand-moved
// clock in tests, chosen once per widget through a factory.

#include "shared/timers/WidgetTimer.h"

#include <functional>
#include <memory>

namespace widgets {

/// Makes one single-shot timer. [UI thread]
using TimerFactory = std::function<std::unique_ptr<timers::WidgetTimer>()>;

/// The program's factory: timers over Qt.
TimerFactory QtTimers();

/// Timers on `clock`, which must outlive every timer made.
TimerFactory ManualTimers(timers::ManualClock& clock);

} // namespace widgets
