#include "content/pathwardenview/HtmlDocument.h"

#include "content/navigation/BstrText.h"
#include "content/pathwardenview/ListedUrl.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEngineScript>

#include <memory>

namespace pathwardenview {
namespace {

/// The text of a script's value: JSON for objects and arrays.
QString ValueText(const QVariant& value) {
  if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
    return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
  return value.toString();
}

/// How often the wait for a script's answer delivers the thread's posted events.
constexpr int kPostedEventsPassMs = 5;

} // namespace

HRESULT HtmlDocument::RunScript(BSTR script, BSTR* result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (!m_page) return E_FAIL;
  // The answer may come after the wait has given up: it then lands in the shared state only.
  struct Answer {
    bool given = false;
    QString text;
  };
  auto answer = std::make_shared<Answer>();
  QEventLoop loop;
  QPointer<QEventLoop> waiting(&loop);
  m_page->runJavaScript(QString::fromStdString(navigation::BstrText(script)), QWebEngineScript::MainWorld,
                        [answer, waiting](const QVariant& value) {
                          answer->given = true;
                          answer->text = ValueText(value);
                          if (waiting) waiting->quit();
                        });
  QTimer::singleShot(kScriptWaitMs, &loop, &QEventLoop::quit);
  // Called from a posted event (a deferred call, a queued signal), this loop runs inside the
  // delivery of posted events, and the GLib event dispatcher then leaves the engine's own
  // posted wake-ups undelivered: a hidden view's answer waited for the next script sent after
  // the wait. The timer delivers the thread's posted events while we wait.
  QTimer deliverPosted;
  QObject::connect(&deliverPosted, &QTimer::timeout, &loop, [] { QCoreApplication::sendPostedEvents(); });
  deliverPosted.start(kPostedEventsPassMs);
  if (!answer->given) loop.exec();
  if (!answer->given) return E_FAIL;
  *result = navigation::NewBstr(answer->text.toStdString());
  return S_OK;
}

HRESULT HtmlDocument::GetURL(BSTR* url) {
  if (!url) return E_POINTER;
  if (!m_page) return E_FAIL;
  *url = navigation::NewBstr(ListedUrl(m_page->url()));
  return S_OK;
}

HRESULT HtmlDocument::GetControlCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = m_controls ? static_cast<LONG>(m_controls->Controls().size()) : 0;
  return S_OK;
}

HRESULT HtmlDocument::GetControl(LONG index, IUnknown** control) {
  if (!control) return E_POINTER;
  *control = nullptr;
  const std::vector<IUnknown*> controls = m_controls ? m_controls->Controls() : std::vector<IUnknown*>();
  if (index < 0 || static_cast<std::size_t>(index) >= controls.size()) return E_INVALIDARG;
  *control = controls[static_cast<std::size_t>(index)];
  (*control)->AddRef();
  return S_OK;
}

} // namespace pathwardenview
