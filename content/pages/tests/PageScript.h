#pragma once
// Reading a value out of a page shown by a browser view in tests: the script's answer comes
// back through the event loop, which runs meanwhile.

#include "content/pathwardenview/tests/EventLoopWait.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace pages::testing {

/// The value of the expression `script` in `view`'s page; invalid when no answer came within
/// `timeoutMs`. An answer that comes later, on a loaded machine, lands in the answer's own
/// shared place, not in this call's finished frame.
inline QVariant Evaluate(QWebEngineView& view, const QString& script, int timeoutMs = 5000) {
  struct Answer {
    QVariant value;
    bool done = false;
  };
  const auto answer = std::make_shared<Answer>();
  view.page()->runJavaScript(script, [answer](const QVariant& value) {
    answer->value = value;
    answer->done = true;
  });
  pathwardenview::testing::WaitUntil([&] { return answer->done; }, timeoutMs);
  return answer->value;
}

} // namespace pages::testing
