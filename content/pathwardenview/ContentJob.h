#pragma once
// One request of the browser engine for an x-nerb or x-nerblib URL, served by the content
// protocol: the bytes stream to the engine as they come, except for a package page that is
// XML, which is collected and shown as the HTML its style sheet makes of it (unchanged when it
// names none). The job lives as long as the engine's request. [UI thread unless said otherwise]

#include "content/pathwarden/ContentUrl.h"
#include "content/pathwardenview/ContentReplyDevice.h"
#include "content/pathwarden/ProtocolReader.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <mutex>
#include <string>

class QWebEngineUrlRequestJob;

namespace pathwardenview {

class ContentJob final : public QObject, private pathwarden::ProtocolReader {
 public:
  /// Serves `job` (its URL as the engine hands it, host lower-cased).
  static void Serve(QWebEngineUrlRequestJob* job);
  /// Stops the protocol before the parts it reports to go.
  ~ContentJob() override;

 private:
  ContentJob(QWebEngineUrlRequestJob* job, std::string url);

  void OnContentType(const std::string& type) override;
  void OnBytes(const char* bytes, std::size_t size) override;
  void OnEnd(HRESULT result) override;

  /// Whether the data is collected for the page transformation. [any thread]
  bool Collects() const;
  /// Hands the device to the engine, once.
  void Reply();
  void Finish(HRESULT result);

  QPointer<QWebEngineUrlRequestJob> m_job;
  std::string m_url;
  pathwarden::ContentUrlParts m_page;  ///< the parts of a package member URL; kind empty for any other
  ContentReplyDevice m_device;
  mutable std::mutex m_typeLock;
  std::string m_contentType;
  std::atomic<bool> m_replyPosted{false};
  bool m_replied = false;
};

} // namespace pathwardenview
