/*
 * Builds the script that connects a page to the view over QWebChannel, and receives the calls that
 * come back. On a content page the bootstrap counts calls made too early and replays them once the
 * channel opens. From there a call goes through the channel's object to toggleShowPackageDetails
 * and on to the view.
 */
#include "content/pathwardenview/PageExternal.h"

#include "content/pathwardenview/CNerbBrowserView.h"
#include "content/pagecontrols/PageControlScript.h"

#include <QFile>

namespace pathwardenview {
namespace {

// window.external forwards the one method; calls made before the channel is up are made once
// it is. The channel client is also offered to the view's other page scripts.
constexpr char kBootstrap[] = R"(
(function () {
  if (location.protocol !== 'x-nerb:' && location.protocol !== 'x-nerblib:') return;
  var target = null, early = 0;
  var external = Object.freeze({
    toggleShowPackageDetails: function () { if (target) target.toggleShowPackageDetails(); else ++early; }
  });
  Object.defineProperty(window, 'external', { value: external, writable: false, configurable: false });
  var channel = new Promise(function (resolve) { new QWebChannel(qt.webChannelTransport, resolve); });
  Object.defineProperty(window, '%1', { value: channel, writable: false, configurable: false });
  channel.then(function (client) {
    target = client.objects['%2'];
    for (; early > 0; --early) target.toggleShowPackageDetails();
  });
})();
)";

} // namespace

// The view is also the QObject parent, so it deletes this object along with itself.
PageExternal::PageExternal(CNerbBrowserView& view) : QObject(&view), m_view(view) {}

void PageExternal::toggleShowPackageDetails() { m_view.OnTogglePackageDetails(); }

QWebEngineScript ChannelClientScript(const QString& name, const QString& bootstrap) {
  QFile client(":/qtwebchannel/qwebchannel.js");
  client.open(QIODevice::ReadOnly);
  QWebEngineScript script;
  script.setName(name);
  // This point comes before the page's own scripts run, so they already find what the bootstrap
  // defines.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // Objects defined in an isolated world would be invisible to the page's scripts.
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  // The library has to come first: the bootstrap calls the QWebChannel constructor it defines.
  script.setSourceCode(QString::fromUtf8(client.readAll()) + bootstrap);
  return script;
}

QWebEngineScript ChannelBootstrapScript() {
  // %1 becomes the window property holding the channel promise, %2 the key that finds the external
  // object among the channel's objects.
  return ChannelClientScript("zolm-channel", QString::fromLatin1(kBootstrap).arg(
                                                 QLatin1String(pagehost::kChannelPromiseName),
                                                 QLatin1String(CNerbBrowserView::kExternalObjectName)));
}

} // namespace pathwardenview
