#pragma once
// The download manager object: builds each request's URL from the caller's templates, runs
// the transfer and hands the data to the caller's data sink. Apartment-threaded: calls come on
// the creating thread and the object takes no lock.

#include "content/download/CAsyncJobList.h"
#include "content/download/HttpTarget.h"
#include "content/download/NerbDownload.h"
#include "platform/com/ComObject.h"

#include <functional>
#include <string>

namespace download {

/// The settings value of the web service's gateway (section kDownloadSettingsSection).
inline constexpr const wchar_t* kGatewayValue = L"Gateway";
inline constexpr const char* kDefaultGateway = "https://gateway.zolm.net";

class CDownloadMgr : public com::ComObject<INerbDownloadMgr> {
 public:
  HRESULT Initialize(IUnknown* documentMgr) override;
  HRESULT Uninitialize() override;
  HRESULT DownloadServerConfig(const wchar_t* lastTimestamp, NERB_DOWNLOAD_MODE mode,
                               INerbDownloadProgress* progress, GUID* jobId) override;
  HRESULT DownloadPurchasedPkgList(NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                                   GUID* jobId) override;
  HRESULT DownloadPkg(const wchar_t* pkgCode, const wchar_t* pkgFileName, NERB_DOWNLOAD_MODE mode,
                      INerbDownloadProgress* progress, GUID* jobId) override;
  HRESULT DownloadPkgConfig(const wchar_t* pkgCode, NERB_PKG_CONFIG_MODE configMode,
                            NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                            GUID* jobId) override;
  HRESULT DownloadPkgCatUpdateList(const wchar_t* lastTimestamp, NERB_DOWNLOAD_MODE mode,
                                   INerbDownloadProgress* progress, GUID* jobId) override;
  HRESULT DownloadPkgCatUpdate(const wchar_t* pkgCatUpdateFileName, NERB_DOWNLOAD_MODE mode,
                               INerbDownloadProgress* progress, GUID* jobId) override;
  HRESULT DownloadStyleSheets(const wchar_t* lastXsltTimestamp, const wchar_t* lastCssTimestamp,
                              NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                              GUID* jobId) override;
  HRESULT EnumAsyncJobIDs(IEnumGUID** jobIds) override;
  HRESULT NotifyAsyncJobProgress(REFGUID jobId, INerbDownloadProgress* progress) override;
  HRESULT CheckAsyncJobCompletion(REFGUID jobId) override;
  HRESULT ProcessCompletedAsyncJob(REFGUID jobId, INerbDownloadProgress* progress) override;
  HRESULT CancelAsyncJob(REFGUID jobId) override;

 private:
  /// What a request's data sink call does with a target whose status is 200.
  using HandOn = std::function<HRESULT(CHttpTarget&)>;
  /// Runs one target synchronously and hands it on: S_OK, S_FALSE when the sink stopped it.
  HRESULT SyncDownload(CHttpTarget& target, const std::string& url, const char* description,
                       INerbDownloadProgress* progress, const HandOn& handOn);
  /// The checks every request shares after its own: mode, then a bound data sink.
  HRESULT CheckRequest(NERB_DOWNLOAD_MODE mode, const GUID* jobId) const;

  /// How a background request finds an earlier job of its kind and key, and records a new one.
  struct JobRecordKind {
    std::function<bool(CAsyncJobList&, GUID*)> find;
    std::function<void(CAsyncJobList&, const GUID&, const wchar_t* tempFileName)> add;
    /// The job takes the service's notifications through the request's progress sink.
    bool takesCallback = false;
  };
  /// Finds the recorded job of the request (S_FALSE, its id in `*jobId`) or starts a
  /// one-file job for `url` and records it (S_OK).
  HRESULT AsyncDownload(const std::string& url, const char* description, GUID* jobId,
                        const JobRecordKind& kind, INerbDownloadProgress* notifySource = nullptr);
  /// The one background job of both style sheets.
  HRESULT AsyncStyleSheets(const std::string& xsltUrl, const std::string& cssUrl, GUID* jobId);

  com::ComPtr<INerbDownloadData> m_sink;
};

} // namespace download
