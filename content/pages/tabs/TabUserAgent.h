#pragma once
// The user agent a tab view's requests carry: "Zolm" + channel + "/" + the program's version +
// "/0", the channel "WEB" for the website tab and none for the others; set on every web
// request of the view's page. [UI thread]

#include <QByteArray>
#include <QWebEngineUrlRequestInterceptor>

#include <string>

namespace pages {

/// The user agent of the views of tab `tabIndex`.
std::string TabUserAgent(int tabIndex);

class UserAgentInterceptor final : public QWebEngineUrlRequestInterceptor {
 public:
  UserAgentInterceptor(const std::string& userAgent, QObject* parent);
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  const QByteArray m_userAgent;
};

} // namespace pages
