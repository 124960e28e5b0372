/*
 * Hosts native controls over the placeholders of a content page. Page script calls declare, which
 * creates a control or finds the one already made, and then place, which moves the widgets to the
 * reported boxes. Both carry a document key: a new key in declare releases the previous controls,
 * while place ignores a key that is not the current one. The controls, the document's URL and its
 * fetcher are dropped together in ReleaseControls, which also runs on a change of URL and on
 * destruction.
 */
#include "content/pagecontrols/PageControlContainer.h"

#include "content/pathwarden/ContentUrl.h"
#include "content/pagecontrols/NerbContentFetcher.h"
#include "content/pagecontrols/PageControlScript.h"
#include "content/pagecontrols/ScriptObjectAdapter.h"
#include "controls/host/ControlConnection.h"
#include "controls/host/ControlRegistration.h"
#include "controls/host/PageControl.h"
#include "controls/host/ParameterBag.h"
#include "controls/host/PlaceholderReport.h"
#include "controls/host/PropertyBag.h"
#include "platform/com/ComRuntime.h"

#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <QWebEngineScriptCollection>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pagehost {

namespace {

std::string PageUrlOf(const QWebEngineView& view) { return view.page()->url().toString().toStdString(); }

// Without a '#', find gives npos and substr keeps the whole text; "page#top" becomes "page".
std::string WithoutFragment(const std::string& url) { return url.substr(0, url.find('#')); }

/// A report from page script that breaks the rules: a trace for the page's developer.
void TraceRefused(const char* what, const std::string& error) {
  std::fprintf(stderr, "page controls: %s refused: %s\n", what, error.c_str());
}

} // namespace

// One live control: object is the identity handed to connections and callers, page the same
// object's hosting interface.
struct PageControlContainer::Control {
  std::string key;
  com::ComPtr<IUnknown> object;
  com::ComPtr<IPageControl> page;
  // Declared last and so destroyed first, while the object it was built on is still referenced.
  std::unique_ptr<ScriptObjectAdapter> adapter;
};

PageControlContainer::PageControlContainer(QWebEngineView& view, QWebChannel& channel)
    : m_view(view), m_channel(channel) {
  m_view.page()->scripts().insert(PageControlScript());
  m_channel.registerObject(QString::fromLatin1(kContainerObjectName), this);
  // A new document (not a move within the page) takes the controls of the last one away.
  connect(m_view.page(), &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    // Moving from "page#a" to "page#b" compares equal and keeps the controls.
    if (WithoutFragment(url.toString().toStdString()) != WithoutFragment(m_documentUrl)) ReleaseControls();
  });
}

PageControlContainer::~PageControlContainer() {
  blockSignals(true);  // the owner is going: nobody is told
  ReleaseControls();
  m_channel.deregisterObject(this);
}

void PageControlContainer::SetConnection(ControlConnection* connection) {
  if (connection == m_connection) return;
  // Each control leaves the old connection before it joins the new one, so it is never in both.
  for (const auto& control : m_controls) {
    if (m_connection) m_connection->Disconnect(control->object.Get());
    if (connection) connection->Connect(control->object.Get());
  }
  m_connection = connection;
}

QStringList PageControlContainer::Classes() const { return PageControlClassList(RegisteredControlClasses()); }

bool PageControlContainer::OnContentPage() const {
  return pathwarden::ClassifyContentScheme(PageUrlOf(m_view)) != pathwarden::ContentScheme::None;
}

void PageControlContainer::EnterDocument(const std::string& document) {
  if (document == m_document) return;
  // Has to come before the assignments below, because releasing clears the same three members.
  ReleaseControls();
  m_document = document;
  m_documentUrl = PageUrlOf(m_view);
  m_fetcher = std::make_unique<NerbContentFetcher>(m_documentUrl);
}

void PageControlContainer::ReleaseControls() {
  const bool hadControls = !m_controls.empty();
  // Newest first, so that controls go in the reverse order they came.
  while (!m_controls.empty()) {
    std::unique_ptr<Control> control = std::move(m_controls.back());
    // Taken off the list before it is torn down, so that Controls and Find no longer return it
    // during the calls below.
    m_controls.pop_back();
    if (m_connection) m_connection->Disconnect(control->object.Get());
    control->page->SetSite(nullptr);
    m_channel.deregisterObject(control->adapter.get());
  }
  m_document.clear();
  m_documentUrl.clear();
  // Reset after the loop: the sites given to the controls hold a plain pointer to this fetcher.
  m_fetcher.reset();
  if (hadControls) emit ControlsChanged();
}

// The pointer stays good when the list grows, since the list holds owning pointers and not the
// controls themselves.
PageControlContainer::Control* PageControlContainer::Find(const std::string& key) const {
  const auto found = std::find_if(m_controls.begin(), m_controls.end(), [&](const auto& c) { return c->key == key; });
  return found == m_controls.end() ? nullptr : found->get();
}

QObject* PageControlContainer::declare(const QString& document, const QString& declaration) {
  if (!OnContentPage() || !IsPlaceholderKey(document.toStdString())) return nullptr;
  PlaceholderDeclaration parsed;
  std::string error;
  if (!ParseDeclaration(declaration.toStdString(), parsed, error)) {
    TraceRefused("declaration", error);
    return nullptr;
  }
  EnterDocument(document.toStdString());
  // A repeated declaration gets the existing adapter, not a second instance, and its parameters
  // are not loaded again.
  if (Control* known = Find(parsed.key)) return known->adapter.get();
  if (!IsRegisteredControl(parsed.classId)) return nullptr;

  auto control = std::make_unique<Control>();
  control->key = parsed.key;
  // On this and the later early return the half-made control is not yet listed, so its smart
  // pointers release it.
  if (FAILED(CoCreateInstance(parsed.classId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, control->object.PutVoid())) ||
      FAILED(control->object->QueryInterface(IPageControl::kIid, control->page.PutVoid())))
    return nullptr;
  const PageControlSite site{m_documentUrl, &m_view, m_fetcher.get()};
  // The site comes before the parameters, so the control already knows its page when Load runs.
  if (FAILED(control->page->SetSite(&site))) return nullptr;
  QSize extent;
  if (QWidget* widget = control->page->GetWidget()) {
    extent = widget->sizeHint().isValid() ? widget->sizeHint() : widget->size();
    widget->hide();  // until its placeholder's box is known
  }
  com::ComPtr<IPersistPropertyBag> persist;
  // Optional: a control without this interface is still hosted, just without parameters.
  if (SUCCEEDED(control->object->QueryInterface(IPersistPropertyBag::kIid, persist.PutVoid()))) {
    com::ComPtr<ParameterBag> bag = com::MakeObject<ParameterBag>(std::move(parsed.parameters));
    persist->Load(bag.Get(), nullptr);
  }
  // Connected after loading, so the connection meets a control that already has its parameters.
  if (m_connection) m_connection->Connect(control->object.Get());
  const double zoom = m_view.zoomFactor();
  // The widget's size is divided by the zoom to give page units: 300 pixels wide at zoom 1.5 is
  // reported as 200.
  control->adapter = std::make_unique<ScriptObjectAdapter>(
      control->object.Get(), QSize(static_cast<int>(std::lround(extent.width() / zoom)),
                                   static_cast<int>(std::lround(extent.height() / zoom))));
  m_controls.push_back(std::move(control));
  emit ControlsChanged();
  return m_controls.back()->adapter.get();
}

void PageControlContainer::place(const QString& document, const QString& boxes) {
  // Boxes that arrive late from a replaced document carry its old key and are dropped here.
  if (!OnContentPage() || document.toStdString() != m_document) return;
  std::vector<PlaceholderBox> parsed;
  std::string error;
  if (!ParseBoxes(boxes.toStdString(), parsed, error)) {
    TraceRefused("boxes", error);
    return;
  }
  // CSS pixels of the page are the view's pixels times its zoom.
  const double zoom = m_view.zoomFactor();
  for (const PlaceholderBox& box : parsed) {
    const Control* control = Find(box.key);
    QWidget* widget = control ? control->page->GetWidget() : nullptr;
    // Skips keys with no control, such as a placeholder whose class was refused, and controls
    // without a widget.
    if (!widget) continue;
    // The reverse of the division in declare: a box 200 wide at zoom 1.5 covers 300 pixels.
    const QRect area(static_cast<int>(std::lround(box.x * zoom)), static_cast<int>(std::lround(box.y * zoom)),
                     static_cast<int>(std::lround(box.width * zoom)), static_cast<int>(std::lround(box.height * zoom)));
    widget->setGeometry(area);
    // A box that rounds to zero width or height hides the widget; a later box with an area shows
    // it again.
    widget->setVisible(!area.isEmpty());
    // Raised in report order, so where boxes overlap the later one ends up on top.
    widget->raise();
  }
}

std::vector<IUnknown*> PageControlContainer::Controls() const {
  std::vector<IUnknown*> list;
  for (const auto& control : m_controls) list.push_back(control->object.Get());
  return list;
}

QWidget* PageControlContainer::WidgetOf(const std::string& key) const {
  const Control* control = Find(key);
  return control ? control->page->GetWidget() : nullptr;
}

} // namespace pagehost
