/*
 * Connects a page's window.external to its view and tab. The injected script answers some calls
 * inside the page and forwards the rest over the channel to TabExternal, holding early calls back
 * until the channel is up and then replaying them in order. Each forwarded call checks TrustsPage
 * when it arrives, then changes the view's named values or the cursor, or goes on to the owning
 * tab.
 */
#include "content/pages/tabs/TabExternal.h"

#include "content/pathwardenview/PageExternal.h"
#include "content/pagecontrols/PageControlScript.h"
#include "content/pages/tabs/CTabHtmlView.h"
#include "content/pages/tabs/CTabbedWindow.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace pages {
namespace {

// window.external answers at once: triggerevent gives 0, getBrownie reads the page's copy of
// the view's values, the client size is the page's; the rest goes to the view once the
// channel is up. Without the channel transport (a page the view does not trust) the page gets
// no external object. The channel client is also offered to the view's page-control script.
constexpr char kBootstrap[] = R"(
(function () {
  if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
  var target = null, early = [], values = {};
  function call(name, args) { if (target) target[name].apply(target, args); else early.push([name, args]); }
  var methods = {
    triggerevent: function (code) { call('triggerevent', [code | 0]); return 0; },
    showPlayControls: function (show) { call('showPlayControls', [show ? 1 : 0]); },
    setBrownie: function (name, value) { values[String(name)] = String(value); call('setBrownie', [String(name), String(value)]); },
    getBrownie: function (name) { name = String(name); if (!(name in values)) values[name] = ''; return values[name]; },
    getClientHeight: function () { return window.innerHeight; },
    getClientWidth: function () { return window.innerWidth; },
    waitCursor: function (on) { call('waitCursor', [on ? 1 : 0]); },
    downloadPackage: function (p) { call('downloadPackage', [String(p)]); },
    addToCart: function (url) { call('addToCart', [String(url)]); },
    resizeCart: function (height) { call('resizeCart', [height | 0]); }
  };
  %2.forEach(function (name) {
    methods[name] = function () {
      var args = Array.prototype.slice.call(arguments);
      return channel.then(function (client) {
        var queries = client.objects.library;
        if (!queries) return null;
        return new Promise(function (resolve) { queries[name].apply(queries, args.concat([resolve])); });
      });
    };
  });
  var external = Object.freeze(methods);
  Object.defineProperty(window, 'external', { value: external, writable: false, configurable: false });
  var channel = new Promise(function (resolve) { new QWebChannel(qt.webChannelTransport, resolve); });
  Object.defineProperty(window, '%1', { value: channel, writable: false, configurable: false });
  channel.then(function (client) {
    target = client.objects.external;
    var known = target.brownies || {};
    for (var k in known) if (!(k in values)) values[k] = known[k];
    early.forEach(function (c) { target[c[0]].apply(target, c[1]); });
    early = [];
  });
})();
)";

} // namespace

// Parented to the view, which therefore deletes this object; m_view needs no null test.
TabExternal::TabExternal(CTabHtmlView& view) : QObject(&view), m_view(view) {}

// Read when a page connects, as the property is CONSTANT and later changes are not signalled. The
// script copies in only names the page has not set itself, so an early setBrownie wins over the
// stored value.
QVariantMap TabExternal::Brownies() const {
  QVariantMap values;
  const QMap<QString, QString>& named = m_view.NamedValues();
  for (auto it = named.cbegin(); it != named.cend(); ++it) values.insert(it.key(), it.value());
  return values;
}

void TabExternal::triggerevent(int code) {
  if (m_view.TrustsPage()) m_view.Owner().TriggerEvent(code);
}

void TabExternal::showPlayControls(int show) {
  if (m_view.TrustsPage()) m_view.Owner().ShowPlayControls(show != 0);
}

void TabExternal::setBrownie(const QString& name, const QString& value) {
  // Creates the entry or overwrites it; the values belong to the view, so a page loaded later in
  // the same view can read them.
  if (m_view.TrustsPage()) m_view.NamedValues()[name] = value;
}

void TabExternal::waitCursor(int on) {
  // Override cursors form a stack, so each set needs exactly one restore. Repeats are dropped:
  // calls with 1, 1, 0 push once and pop once. Without this test, the second 1 would leave a wait
  // cursor behind.
  if (!m_view.TrustsPage() || (on != 0) == m_waitCursor) return;
  m_waitCursor = on != 0;
  if (m_waitCursor)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TabExternal::downloadPackage(const QString& package) {
  if (m_view.TrustsPage()) m_view.Owner().DownloadPackage(package.toStdString());
}

void TabExternal::addToCart(const QString& url) {
  // Other views offer the same method to their pages, but the call has an effect only from the
  // library view.
  if (m_view.TrustsPage() && m_view.IsLibraryView()) m_view.Owner().AddToCart(url.toStdString());
}

void TabExternal::resizeCart(int height) {
  // The cart is the tab's secondary view in the host bar, so its height is the host bar's height.
  if (m_view.TrustsPage() && m_view.IsLibraryView()) m_view.Owner().SetHostBarHeight(height);
}

// The promise name replaces %1 and the query names replace %2 as a JSON array, which is also a
// valid script literal: the names a and b become ["a","b"].forEach(...). Both go in with one arg
// call, so a placeholder inside an inserted value is not expanded.
QWebEngineScript TabExternalScript(const QStringList& queries) {
  const QString names = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(queries)).toJson(QJsonDocument::Compact));
  return pathwardenview::ChannelClientScript(
      "zolm-tab-external", QString::fromLatin1(kBootstrap).arg(QLatin1String(pagehost::kChannelPromiseName), names));
}

} // namespace pages
