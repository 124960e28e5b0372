#pragma once
// Records the addresses handed to the system's handlers of `schemes` while it lives.

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace pages::testing {

class UrlRecorder final : public QObject {
  Q_OBJECT

 public:
  explicit UrlRecorder(QStringList schemes) : m_schemes(std::move(schemes)) {
    for (const QString& scheme : m_schemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
  }
  ~UrlRecorder() override {
    for (const QString& scheme : m_schemes) QDesktopServices::unsetUrlHandler(scheme);
  }
  QStringList opened;

 public slots:
  void Open(const QUrl& url) { opened << url.toString(); }

 private:
  QStringList m_schemes;
};

} // namespace pages::testing
