#pragma once
// What the warnings an event log caught count: the JACK MIDI output reports lost and late
// messages as "JACK MIDI output: N messages ...", and tests and benchmarks add up the Ns.

#include "platform/sys/FakeEventLog.h"

#include <regex>

namespace core::testing {

/// The sum of the first group of `text` over the warnings in `log` that match it. [test thread]
int Reported(const sys::FakeEventLog& log, const std::regex& text);

} // namespace core::testing
