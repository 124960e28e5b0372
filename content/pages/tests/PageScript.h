#pragma once
// Reading a value out of a page shown by a browser view in tests: the script's answer comes
// back through the event loop, which runs meanwhile.

#include "content/navigation/tests/EventLoopWait.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace pages::testing {

/// The value of the expression `script` in `view`'s page; invalid when no answer came within
/// `timeoutMs`.
inline QVariant Evaluate(QWebEngineView& view, const QString& script, int timeoutMs = 5000) {
  QVariant result;
  bool done = false;
  view.page()->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  navigation::testing::WaitUntil([&] { return done; }, timeoutMs);
  return result;
}

} // namespace pages::testing
