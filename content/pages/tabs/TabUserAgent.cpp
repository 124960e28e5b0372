/*
 * Builds a tab's user agent and sets it on web requests through an interceptor that keeps the text
 * fixed from construction.
 */
#include "content/pages/tabs/TabUserAgent.h"

#include "content/pages/TabManager.h"
#include "shared/version/ModuleVersion.h"

#include <QWebEngineUrlRequestInfo>

namespace pages {

// With version 1.2, the website tab gives "ZolmWEB/1.2/0" and another tab "Zolm/1.2/0".
std::string TabUserAgent(int tabIndex) {
  const std::string channel = tabIndex == kWebsiteTab ? "WEB" : "";
  return "Zolm" + channel + "/" + shared::GetModuleVersionString() + "/0";
}

UserAgentInterceptor::UserAgentInterceptor(const std::string& userAgent, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_userAgent(QByteArray::fromStdString(userAgent)) {}

void UserAgentInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QString scheme = info.requestUrl().scheme();
  // Requests with other schemes keep their headers unchanged.
  if (scheme == "http" || scheme == "https") info.setHttpHeader("User-Agent", m_userAgent);
}

} // namespace pages
