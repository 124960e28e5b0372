#include "content/pathwardenview/AcceptLanguageInterceptor.h"

#include <QWebEngineUrlRequestInfo>

namespace pathwardenview {

AcceptLanguageInterceptor::AcceptLanguageInterceptor(const std::string& value, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_value(QByteArray::fromStdString(value)) {}

void AcceptLanguageInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QString scheme = info.requestUrl().scheme();
  // Setting a header replaces one of the same name, so the request leaves with one.
  if (!m_value.isEmpty() && (scheme == "http" || scheme == "https")) info.setHttpHeader("Accept-Language", m_value);
}

} // namespace pathwardenview
