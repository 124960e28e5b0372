#pragma once
// The download manager's interfaces: the manager itself and the two sinks its caller
// implements (the data sink that supplies URL templates and takes the downloaded data, and
// the progress sink), with the request modes.

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

/// How a request runs: at once inside the call, or as a background transfer job. Both modes
/// are 32-bit like every interface enum, so a caller's out-of-range value is checked, not undefined.
enum NERB_DOWNLOAD_MODE : int { NERB_DOWNLOAD_MODE_SYNC = 0, NERB_DOWNLOAD_MODE_ASYNC = 1 };

/// Which package configuration is fetched.
enum NERB_PKG_CONFIG_MODE : int { NERB_PKG_CONFIG_MODE_FREE = 0, NERB_PKG_CONFIG_MODE_PURCHASED = 1 };

/// The caller's data sink: URL templates out, downloaded data in. A temporary file named in a
/// call is deleted and a byte buffer freed when the call returns: the sink copies what it keeps.
struct INerbDownloadData : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{879C30A4-DC94-4760-8D94-7E10C6BCF6AF}");

  /// The URL template of a server code, one "%s" per placeholder.
  virtual HRESULT GetServerURL(const wchar_t* serverCode, BSTR* urlTemplate) = 0;
  virtual HRESULT ProcessServerConfig(const wchar_t* tempFile) = 0;
  virtual HRESULT ProcessPurchasedPkgList(const BYTE* data, ULONG size) = 0;
  virtual HRESULT ProcessPkg(const wchar_t* tempFile, const wchar_t* packageFile) = 0;
  virtual HRESULT ProcessPkgConfig(const wchar_t* tempFile) = 0;
  virtual HRESULT ProcessPkgCatUpdateList(const wchar_t* tempFile) = 0;
  virtual HRESULT ProcessPkgCatUpdate(const BYTE* data, ULONG size) = 0;
  /// Either name may be null when that sheet was not received (synchronous mode only).
  virtual HRESULT ProcessStyleSheets(const wchar_t* xsltTempFile, const wchar_t* cssTempFile) = 0;

 protected:
  ~INerbDownloadData() = default;
};

/// The caller's progress sink. S_OK goes on; S_FALSE stops; a failure stops and is passed back.
/// The numbers are -1 when unknown.
struct INerbDownloadProgress : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{1CEF9F55-9F2D-4336-BF5B-EDB4262AE623}");

  virtual HRESULT OnNotify(const wchar_t* description, LONG percent, LONG secondsLeft,
                           LONG bytesDownloaded, LONG bytesTotal) = 0;

 protected:
  ~INerbDownloadProgress() = default;
};

struct IEnumGUID;

/// The download manager: requests to the web service, synchronous or as background jobs.
struct INerbDownloadMgr : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{CB3F554B-4D1F-4324-B62E-46C7D8989C91}");

  virtual HRESULT Initialize(IUnknown* documentMgr) = 0;
  virtual HRESULT Uninitialize() = 0;
  virtual HRESULT DownloadServerConfig(const wchar_t* lastTimestamp, NERB_DOWNLOAD_MODE mode,
                                       INerbDownloadProgress* progress, GUID* jobId) = 0;
  virtual HRESULT DownloadPurchasedPkgList(NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                                           GUID* jobId) = 0;
  virtual HRESULT DownloadPkg(const wchar_t* pkgCode, const wchar_t* pkgFileName,
                              NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                              GUID* jobId) = 0;
  virtual HRESULT DownloadPkgConfig(const wchar_t* pkgCode, NERB_PKG_CONFIG_MODE configMode,
                                    NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                                    GUID* jobId) = 0;
  virtual HRESULT DownloadPkgCatUpdateList(const wchar_t* lastTimestamp, NERB_DOWNLOAD_MODE mode,
                                           INerbDownloadProgress* progress, GUID* jobId) = 0;
  virtual HRESULT DownloadPkgCatUpdate(const wchar_t* pkgCatUpdateFileName,
                                       NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                                       GUID* jobId) = 0;
  virtual HRESULT DownloadStyleSheets(const wchar_t* lastXsltTimestamp,
                                      const wchar_t* lastCssTimestamp, NERB_DOWNLOAD_MODE mode,
                                      INerbDownloadProgress* progress, GUID* jobId) = 0;
  virtual HRESULT EnumAsyncJobIDs(IEnumGUID** jobIds) = 0;
  virtual HRESULT NotifyAsyncJobProgress(REFGUID jobId, INerbDownloadProgress* progress) = 0;
  virtual HRESULT CheckAsyncJobCompletion(REFGUID jobId) = 0;
  virtual HRESULT ProcessCompletedAsyncJob(REFGUID jobId, INerbDownloadProgress* progress) = 0;
  virtual HRESULT CancelAsyncJob(REFGUID jobId) = 0;

 protected:
  ~INerbDownloadMgr() = default;
};

/// The download manager's class.
inline constexpr CLSID kClsidDownloadMgr = com::GuidLiteral("{A7A7CC8C-8821-4115-93D9-23A15E363EC1}");
