#pragma once
// Waiting in tests of the HTML view: the browser engine does its work in steps that the Qt
// event loop runs, so a wait must run that loop (a loop of short sleeps starves it).

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace pathwardenview::testing {

/// Runs the event loop until `done` answers true, at most `timeoutMs`; whether it did.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
  QEventLoop loop;
  QTimer poll;
  QElapsedTimer elapsed;
  elapsed.start();
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || elapsed.elapsed() >= timeoutMs) loop.quit();
  });
  if (done()) return true;
  poll.start(5);
  loop.exec();
  return done();
}

/// Runs the event loop for `ms`, for what is still to come (or must not come) to arrive.
inline void RunEventsFor(int ms) {
  WaitUntil([] { return false; }, ms);
}

} // namespace pathwardenview::testing
