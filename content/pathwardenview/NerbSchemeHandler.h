#pragma once
// The browser engine's handler of the x-nerb and x-nerblib schemes: every request becomes a
// ContentJob over the content protocol. [UI thread]

#include <QWebEngineUrlSchemeHandler>

namespace pathwardenview {

class NerbSchemeHandler final : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace pathwardenview
