#pragma once
// A download manager for the manager's tests: it records each request with its mode, reports
// progress once to the given sink, and answers `result` (S_OK unless a test sets a failure).
// A purchased-list request hands `purchasedList` to the data sink it was initialised with.
// Requests may come from the catalogue update's worker too: `calls` is read once it ended.

#include "content/download/NerbDownload.h"
#include "platform/com/ComObject.h"
#include "platform/com/WideText.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pages::testing {

class FakeDownloadManager final : public com::ComObject<INerbDownloadMgr> {
 public:
  std::vector<std::string> calls;
  HRESULT result = S_OK;
  std::string purchasedList;
  /// Runs inside every request, after its progress report (a test looks at the dialog here).
  std::function<void(const std::string& call)> during;
  com::ComPtr<INerbDownloadData> sink;

  HRESULT Initialize(IUnknown* documentMgr) override {
    return documentMgr->QueryInterface(INerbDownloadData::kIid, sink.PutVoid());
  }
  HRESULT Uninitialize() override { return sink = nullptr, Log("Uninitialize", nullptr); }
  HRESULT DownloadServerConfig(const wchar_t* stamp, NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                               GUID*) override {
    return Log("DownloadServerConfig " + Text(stamp) + Mode(mode), progress);
  }
  HRESULT DownloadPurchasedPkgList(NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress, GUID*) override {
    const HRESULT hr = Log("DownloadPurchasedPkgList" + Mode(mode), progress);
    if (FAILED(hr) || purchasedList.empty() || !sink) return hr;
    return sink->ProcessPurchasedPkgList(reinterpret_cast<const BYTE*>(purchasedList.data()),
                                         static_cast<ULONG>(purchasedList.size()));
  }
  HRESULT DownloadPkg(const wchar_t* code, const wchar_t* file, NERB_DOWNLOAD_MODE mode,
                      INerbDownloadProgress* progress, GUID*) override {
    return Log("DownloadPkg " + Text(code) + " " + Text(file) + Mode(mode), progress);
  }
  HRESULT DownloadPkgConfig(const wchar_t* code, NERB_PKG_CONFIG_MODE configMode, NERB_DOWNLOAD_MODE mode,
                            INerbDownloadProgress* progress, GUID*) override {
    return Log("DownloadPkgConfig " + Text(code) + " " + std::to_string(configMode) + Mode(mode), progress);
  }
  HRESULT DownloadPkgCatUpdateList(const wchar_t* stamp, NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                                   GUID*) override {
    return Log("DownloadPkgCatUpdateList '" + Text(stamp) + "'" + Mode(mode), progress);
  }
  HRESULT DownloadPkgCatUpdate(const wchar_t* file, NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                               GUID*) override {
    return Log("DownloadPkgCatUpdate " + Text(file) + Mode(mode), progress);
  }
  HRESULT DownloadStyleSheets(const wchar_t*, const wchar_t*, NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                              GUID*) override {
    return Log("DownloadStyleSheets" + Mode(mode), progress);
  }
  HRESULT EnumAsyncJobIDs(IEnumGUID**) override { return E_NOTIMPL; }
  HRESULT NotifyAsyncJobProgress(REFGUID, INerbDownloadProgress*) override { return E_NOTIMPL; }
  HRESULT CheckAsyncJobCompletion(REFGUID) override { return E_NOTIMPL; }
  HRESULT ProcessCompletedAsyncJob(REFGUID, INerbDownloadProgress*) override { return Log("ProcessCompletedAsyncJob", nullptr); }
  HRESULT CancelAsyncJob(REFGUID) override { return E_NOTIMPL; }

 private:
  std::mutex m_callsLock;
  static std::string Text(const wchar_t* text) { return text ? com::ToUtf8(text) : std::string("(null)"); }
  static std::string Mode(NERB_DOWNLOAD_MODE mode) { return mode == NERB_DOWNLOAD_MODE_SYNC ? " sync" : " async"; }
  HRESULT Log(std::string call, INerbDownloadProgress* progress) {
    {
      const std::lock_guard guard(m_callsLock);
      calls.push_back(call);
    }
    if (progress) progress->OnNotify(L"Downloading", 50, 3, 1500, 3000);
    if (during) during(call);
    return call.starts_with("Uninitialize") || call.starts_with("ProcessCompleted") ? S_OK : result;
  }
};

} // namespace pages::testing
