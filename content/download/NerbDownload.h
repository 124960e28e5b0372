#pragma once
// The download manager's interfaces: the manager itself and the two sinks its caller
// implements (the data sink that supplies URL templates and takes the downloaded data, and
// the progress sink), with the request modes.

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

/// How a request runs: at once inside the call, or as a background transfer job.
enum NERB_DOWNLOAD_MODE { NERB_DOWNLOAD_MODE_SYNC = 0, NERB_DOWNLOAD_MODE_ASYNC = 1 };

/// Which package configuration is fetched.
enum NERB_PKG_CONFIG_MODE { NERB_PKG_CONFIG_MODE_FREE = 0, NERB_PKG_CONFIG_MODE_PURCHASED = 1 };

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
