#pragma once
// The synchronous HTTP transfers of one request: a short list of targets, one URL each, run
// on the calling thread over libcurl (HTTP/1.0, no caching, no retry). With a progress sink
// and several targets a HEAD pass first announces every length, so that the percentages
// cover the whole list. Failures are raised as DownloadError.

#include "content/download/HttpTarget.h"
#include "content/download/NerbDownload.h"
#include "content/web/WebClient.h"
#include "platform/com/ComPtr.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace download {

/// The settings value (section kDownloadSettingsSection) of a file of trusted certificates for
/// https in place of the system's store; empty or absent: the system's store.
inline constexpr const wchar_t* kCaFileValue = L"CAFile";

/// The settings section and value of the receive time-out, in seconds.
inline constexpr const wchar_t* kDownloadSettingsSection = L"Download";
inline constexpr const wchar_t* kReceiveTimeoutValue = L"ReceiveTimeout";
inline constexpr int kDefaultReceiveTimeoutSeconds = 30;

// The user agent and Accept-Language helpers are the content side's shared ones.
using web::AcceptLanguageOfLocale;
using web::BuildUserAgent;

class CHttpSession {
 public:
  CHttpSession();
  virtual ~CHttpSession() = default;
  CHttpSession(const CHttpSession&) = delete;
  CHttpSession& operator=(const CHttpSession&) = delete;

  /// Appends a target (not owned); targets run in the order added.
  void AddTarget(CHttpTarget* target) { m_targets.push_back(target); }
  void SetProgressSink(INerbDownloadProgress* sink) { m_progress = com::ComPtr<INerbDownloadProgress>(sink); }

  /// Transfers every target: S_OK when it ran to its end, else what OnNotify answered other
  /// than S_OK. Afterwards each target's status tells 200 (body complete) or 304 (no body).
  HRESULT Run();

 private:
  struct Exchange;
  HRESULT Transfer(CHttpTarget& target, bool head, bool readHeaders);
  HRESULT ReportProgress(const CHttpTarget& target);

  std::vector<CHttpTarget*> m_targets;
  com::ComPtr<INerbDownloadProgress> m_progress;
  std::chrono::milliseconds m_receiveTimeout;
  std::string m_userAgent;
  std::string m_acceptLanguage;
  std::uint64_t m_totalBytes = 0;
  std::uint64_t m_bytesDone = 0;
  std::chrono::steady_clock::duration m_elapsed{};
};

} // namespace download
