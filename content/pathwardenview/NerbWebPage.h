#pragma once
// The page of a CNerbBrowserView: every navigation it is about to make is put to the view's
// dispatcher first. [UI thread]

#include <QWebEnginePage>

namespace pathwardenview {

class CNerbBrowserView;

class NerbWebPage final : public QWebEnginePage {
 public:
  /// A page in the default profile.
  explicit NerbWebPage(CNerbBrowserView& view);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

 private:
  CNerbBrowserView& m_view;
};

} // namespace pathwardenview
