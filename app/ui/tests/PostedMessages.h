#pragma once
// Delivering what was posted to the program's windows before a test takes the program down.

#include <QCoreApplication>

namespace app::test {

/// Delivers the messages posted so far, as the program's loop would a moment longer: the
/// notices own what they carry. A delivered message may post the next (a mixer's map change
/// sets a project value, which posts a notice), and what is posted during a delivery waits for
/// the next round.
inline void DeliverPostedMessages() {
  for (int round = 0; round < 8; ++round) QCoreApplication::sendPostedEvents();
}

} // namespace app::test
