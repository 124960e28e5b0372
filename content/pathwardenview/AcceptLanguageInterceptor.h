#pragma once
// Every web request of the content pages carries exactly one Accept-Language header: the
// user's locale. [the engine's IO thread]

#include <QByteArray>
#include <QWebEngineUrlRequestInterceptor>

#include <string>

namespace pathwardenview {

class AcceptLanguageInterceptor final : public QWebEngineUrlRequestInterceptor {
 public:
  /// `value`: the header's value; empty leaves the engine's own.
  AcceptLanguageInterceptor(const std::string& value, QObject* parent);
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  const QByteArray m_value;
};

} // namespace pathwardenview
