#pragma once
// Takes the place of the desktop's opener for one URL scheme while it lives and keeps the
// URLs it was asked to open.

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <vector>

namespace transport::testing {

class UrlRecorder final : public QObject {
  Q_OBJECT

 public:
  explicit UrlRecorder(const QString& scheme) : m_scheme(scheme) {
    QDesktopServices::setUrlHandler(m_scheme, this, "Open");
  }
  ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(m_scheme); }

  Q_INVOKABLE void Open(const QUrl& url) { opened.push_back(url); }

  std::vector<QUrl> opened;

 private:
  QString m_scheme;
};

} // namespace transport::testing
