#pragma once
// The page's window.external on content pages: one object in the page's QWebChannel with the
// one method toggleShowPackageDetails, and the script, injected at document creation, that
// makes the page's channel client and puts the object in window.external, on content pages
// only. [UI thread]

#include <QObject>
#include <QWebEngineScript>

namespace pathwardenview {

class CNerbBrowserView;

class PageExternal final : public QObject {
  Q_OBJECT

 public:
  explicit PageExternal(CNerbBrowserView& view);

  /// Asks the manager to show or hide the package details.
  Q_INVOKABLE void toggleShowPackageDetails();

 private:
  CNerbBrowserView& m_view;
};

/// The script that makes the page's channel client and window.external, on content pages.
QWebEngineScript ChannelBootstrapScript();

/// A script injected at document creation in the main frame's main world: the channel's
/// client library followed by `bootstrap`, which makes the page's objects from it.
QWebEngineScript ChannelClientScript(const QString& name, const QString& bootstrap);

} // namespace pathwardenview
