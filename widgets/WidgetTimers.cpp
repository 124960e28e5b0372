/*
 * Both factories make a new timer per call; the manual one keeps a reference to its clock.
 */
#include "widgets/WidgetTimers.h"

namespace widgets {

TimerFactory QtTimers() {
  return [] { return std::make_unique<timers::QtWidgetTimer>(); };
}

TimerFactory ManualTimers(timers::ManualClock& clock) {
  return [&clock] { return std::make_unique<timers::ManualTimer>(clock); };
}

} // namespace widgets
