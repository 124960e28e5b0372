#pragma once
// The built-in pages of the navigation manager, addressed in the scheme "res" as the
// module's file + "/" + page: only the page-missing page, shown instead of a package page that cannot be
// opened. [UI thread]

#include <QWebEngineUrlSchemeHandler>

namespace pathwardenview {

class BuiltInPageHandler final : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

} // namespace pathwardenview
