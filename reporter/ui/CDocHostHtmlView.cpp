#include "reporter/ui/CDocHostHtmlView.h"

#include "content/pathwardenview/PageExternal.h"
#include "reporter/ui/TestHooks.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

// The pages live in this static library's resource bundle, which a program must initialise.
static void InitialisePages() { Q_INIT_RESOURCE(courier_pages); }

namespace courier {
namespace {

constexpr char kPageRoot[] = "qrc:/courier/";

// window.external: each call first reports the form's fields, then calls the proxy; calls
// made before the channel is up wait for it, in order.
constexpr char kBootstrap[] = R"(
(function () {
  var target = null, early = [];
  function formState() {
    var values = {}, checked = {};
    document.querySelectorAll('input[id], textarea[id]').forEach(function (e) {
      values[e.id] = e.value;
      checked[e.id] = !!e.checked;
    });
    return [values, checked];
  }
  function call(name, args) {
    var state = formState();
    if (!target) { early.push([state, name, args]); return; }
    target.page_state(state[0], state[1]);
    target[name].apply(target, args);
  }
  var external = Object.freeze({
    enter_state: function (index) { call('enter_state', [index]); },
    trigger: function (event) { call('trigger', [event]); },
    RaiseException: function () { call('RaiseException', []); }
  });
  Object.defineProperty(window, 'external', { value: external, writable: false, configurable: false });
  new QWebChannel(qt.webChannelTransport, function (client) {
    target = client.objects.external;
    early.forEach(function (c) { target.page_state(c[0][0], c[0][1]); target[c[1]].apply(target, c[2]); });
    early = [];
  });
})();
)";

// One page event: [kind, id, text, position]; false when the element or position is not there.
constexpr char kRunEvent[] = R"(
(function (a) {
  var kind = a[0], e = a[1] ? document.getElementById(a[1]) : null, text = a[2], position = a[3];
  if (!e) return false;
  if (kind === 'class') { e.className = text; return true; }
  var html = kind === 'html';
  if (position === 0) { if (html) e.innerHTML = text; else e.textContent = text; return true; }
  if (position !== 1 && position !== 2) return false;
  var where = position === 1 ? 'beforeend' : 'afterbegin';
  if (html) e.insertAdjacentHTML(where, text); else e.insertAdjacentText(where, text);
  return true;
})(%1);
)";

/// The view's page: only the program's own pages load in it.
class CourierPage final : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (url.scheme() == "qrc") return true;
    if (isMainFrame && url.scheme() == "mailto") QDesktopServices::openUrl(url);
    return false;
  }
};

} // namespace

CDocHostHtmlView::CDocHostHtmlView(QWidget* parent) : QWebEngineView(parent) {
  InitialisePages();
  auto* page = new CourierPage(QWebEngineProfile::defaultProfile(), this);
  page->scripts().insert(pathwardenview::ChannelClientScript("courier-external", QString::fromLatin1(kBootstrap)));
  if (const std::string test = TestPageScript(); !test.empty()) {
    QWebEngineScript script;
    script.setName("courier-test");
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setSourceCode(QString::fromStdString(test));
    page->scripts().insert(script);
  }
  page->setWebChannel(&m_channel);
  setPage(page);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  connect(this, &QWebEngineView::loadFinished, this, [this] { OnLoadFinished(); });
}

CDocHostHtmlView::~CDocHostHtmlView() { page()->setWebChannel(nullptr); }

QUrl CDocHostHtmlView::ResourceUrl(const std::string& name) { return QUrl(QString(kPageRoot) + QString::fromStdString(name)); }

void CDocHostHtmlView::SetExternal(QObject* external) { m_channel.registerObject("external", external); }

void CDocHostHtmlView::LoadFromResource(const std::string& name) {
  m_loading = true;
  load(ResourceUrl(name));
}

void CDocHostHtmlView::SetFormState(QVariantMap values, QVariantMap checked) {
  m_values = std::move(values);
  m_checked = std::move(checked);
}

void CDocHostHtmlView::Execute(PageEvent event) {
  if (m_loading || !m_pending.empty()) {
    m_pending.push_back(std::move(event));
    return;
  }
  Run(event);
}

void CDocHostHtmlView::OnLoadFinished() {
  m_loading = false;
  while (!m_pending.empty() && !m_loading) {
    PageEvent event = std::move(m_pending.front());
    m_pending.pop_front();
    Run(event);
  }
}

void CDocHostHtmlView::Run(const PageEvent& event) {
  switch (event.kind) {
    case PageEvent::Kind::NavigateResource: LoadFromResource(event.id); return;
    case PageEvent::Kind::Quit: if (window()) window()->close(); return;
    default: break;
  }
  const char* kind = event.kind == PageEvent::Kind::InsertHtml ? "html"
                     : event.kind == PageEvent::Kind::SetElementClass ? "class" : "text";
  const QJsonArray arguments{kind, QString::fromStdString(event.id), QString::fromStdString(event.text), event.position};
  page()->runJavaScript(QString::fromLatin1(kRunEvent).arg(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact))));
}

} // namespace courier
