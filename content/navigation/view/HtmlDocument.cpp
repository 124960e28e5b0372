#include "content/navigation/view/HtmlDocument.h"

#include "content/navigation/BstrText.h"
#include "content/navigation/view/ListedUrl.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEngineScript>

#include <memory>

namespace navigation {
namespace {

/// The text of a script's value: JSON for objects and arrays.
QString ValueText(const QVariant& value) {
  if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
    return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
  return value.toString();
}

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
  m_page->runJavaScript(QString::fromStdString(BstrText(script)), QWebEngineScript::MainWorld,
                        [answer, waiting](const QVariant& value) {
                          answer->given = true;
                          answer->text = ValueText(value);
                          if (waiting) waiting->quit();
                        });
  QTimer::singleShot(kScriptWaitMs, &loop, &QEventLoop::quit);
  if (!answer->given) loop.exec();
  if (!answer->given) return E_FAIL;
  *result = NewBstr(answer->text.toStdString());
  return S_OK;
}

HRESULT HtmlDocument::GetURL(BSTR* url) {
  if (!url) return E_POINTER;
  if (!m_page) return E_FAIL;
  *url = NewBstr(ListedUrl(m_page->url()));
  return S_OK;
}

} // namespace navigation
