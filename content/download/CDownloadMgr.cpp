#include "content/download/CDownloadMgr.h"

#include "content/download/BackgroundJobs.h"
#include "content/download/CAsyncJobList.h"
#include "content/download/CServerUrl.h"
#include "content/download/DownloadChecks.h"
#include "content/download/DownloadError.h"
#include "content/download/HttpSession.h"
#include "content/download/JobFolders.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <new>

namespace download {
namespace {

// Progress descriptions.
constexpr const char* kServerConfigText = "Downloading the web server configuration";
constexpr const char* kPurchasedListText = "Downloading the list of titles you have purchased";
constexpr const char* kPkgText = "Downloading the title";
constexpr const char* kPkgConfigText = "Downloading the title's settings";
constexpr const char* kCatUpdateListText = "Downloading the list of new titles available on the web server";
constexpr const char* kCatUpdateText = "Downloading details of new titles available on the web server";
constexpr const char* kStyleSheetsText = "Downloading the latest title display settings";
constexpr const wchar_t* kProcessingText = L"Processing Downloaded Data";

constexpr const char* kServerConfigPath = "/server_configuration/index.html?languageid=%s&timestamp=%s";

/// The URL of `serverCode`'s template with `count` placeholders, filled by `fill`.
template <class Fill>
std::string TemplateUrl(INerbDownloadData* sink, const char* serverCode, std::size_t count, Fill&& fill) {
  CServerUrl url(sink);
  url.FetchServerUrl(serverCode);
  if (url.PlaceholderCount() != count) RaiseError(E_UNEXPECTED);
  fill(url);
  url.BuildUrl();
  return url.Url();
}

/// `text`, or URL_VALUE_NULL when it is null or empty.
void SetTextOrNull(CServerUrl& url, std::size_t index, const wchar_t* text) {
  if (IsNonEmpty(text)) {
    url.SetPlaceholder(index, std::wstring_view(text));
  } else {
    url.SetUrlPlaceholder(index, URL_VALUE_NULL);
  }
}

std::wstring WideName(const CHttpTarget& target) {
  return com::FromUtf8(static_cast<const CFileTarget&>(target).TempFilePath());
}

} // namespace

HRESULT CDownloadMgr::Initialize(IUnknown* documentMgr) {
  if (documentMgr == nullptr) return E_POINTER;
  com::ComPtr<INerbDownloadData> sink;
  if (FAILED(documentMgr->QueryInterface(INerbDownloadData::kIid, sink.PutVoid())) || !sink) {
    m_sink = nullptr;
    return E_UNEXPECTED;
  }
  m_sink = sink;
  return Guarded([] {
    try {
      ReconcileJobs();
    } catch (const DownloadError& error) {
      // Without the transfer service there are no jobs to reconcile.
      if (error.Code() != E_NOINTERFACE) throw;
    }
    return S_OK;
  });
}

HRESULT CDownloadMgr::Uninitialize() {
  m_sink = nullptr;
  // Detaching is best effort: without the service there is nothing to detach.
  (void)Guarded([] {
    CBitsJobManager manager;
    manager.DetachAllJobs();
    return S_OK;
  });
  return S_OK;
}

HRESULT CDownloadMgr::CheckRequest(NERB_DOWNLOAD_MODE mode, const GUID* jobId) const {
  if (!IsValidMode(mode, jobId)) return E_INVALIDARG;
  if (!m_sink) return E_UNEXPECTED;
  return S_OK;
}

HRESULT CDownloadMgr::SyncDownload(CHttpTarget& target, const std::string& url,
                                   const char* description, INerbDownloadProgress* progress,
                                   const HandOn& handOn) {
  target.SetUrl(url);
  target.SetDescription(description);
  CHttpSession session;
  session.SetProgressSink(progress);
  session.AddTarget(&target);
  if (session.Run() != S_OK) return S_FALSE;
  if (target.Status() == 200) Check(handOn(target));
  return S_OK;
}

HRESULT CDownloadMgr::AsyncDownload(const std::string& url, const char* description, GUID* jobId,
                                    const JobRecordKind& kind, INerbDownloadProgress* notifySource) {
  CAsyncJobList list;
  OpenJobList(list);
  com::ComPtr<IBackgroundCopyCallback> callback;
  if (notifySource != nullptr) {
    (void)notifySource->QueryInterface(IBackgroundCopyCallback::kIid, callback.PutVoid());
  }
  if (kind.find(list, jobId)) {
    if (kind.takesCallback) {
      CBitsJobManager manager;
      manager.SetJobNotify(*jobId, callback.Get());
    }
    return S_FALSE;
  }
  std::string tempPath;
  StartBackgroundJob(url, description, &tempPath, jobId, kind.takesCallback ? callback.Get() : nullptr);
  kind.add(list, *jobId, com::FromUtf8(tempPath).c_str());
  list.SaveList();
  // A job the list could not record is cancelled by the next reconciliation.
  if (list.IsDirty()) RaiseError(E_FAIL);
  return S_OK;
}

HRESULT CDownloadMgr::DownloadServerConfig(const wchar_t* lastTimestamp, NERB_DOWNLOAD_MODE mode,
                                           INerbDownloadProgress* progress, GUID* jobId) {
  return Guarded([&] {
    if (!IsEmptyOrValidTimestamp(lastTimestamp)) return E_INVALIDARG;
    if (const HRESULT checked = CheckRequest(mode, jobId); checked != S_OK) return checked;
    CServerUrl url(m_sink.Get());
    url.SetTemplate(settings::ReadSettingText(kDownloadSettingsSection, kGatewayValue, kDefaultGateway) +
                    kServerConfigPath);
    if (url.PlaceholderCount() != 2) RaiseError(E_UNEXPECTED);
    url.SetUrlPlaceholder(0, URL_VALUE_SYSTEM_LANGUAGE);
    SetTextOrNull(url, 1, lastTimestamp);
    url.BuildUrl();
    if (mode == NERB_DOWNLOAD_MODE_ASYNC) {
      return AsyncDownload(url.Url(), kServerConfigText, jobId,
                           {[](CAsyncJobList& list, GUID* id) { return list.FindServerConfigJob(id, nullptr); },
                            [](CAsyncJobList& list, const GUID& id, const wchar_t* temp) {
                              list.AddServerConfigJob(id, temp);
                            }});
    }
    CFileTarget target;
    return SyncDownload(target, url.Url(), kServerConfigText, progress, [&](CHttpTarget& t) {
      return m_sink->ProcessServerConfig(WideName(t).c_str());
    });
  });
}

HRESULT CDownloadMgr::DownloadPurchasedPkgList(NERB_DOWNLOAD_MODE mode,
                                               INerbDownloadProgress* progress, GUID* jobId) {
  return Guarded([&] {
    if (const HRESULT checked = CheckRequest(mode, jobId); checked != S_OK) return checked;
    const std::string url = TemplateUrl(m_sink.Get(), "PurchasedPackageList", 1, [](CServerUrl& u) {
      u.SetUrlPlaceholder(0, URL_VALUE_CUSTOMER_GUID);
    });
    if (mode == NERB_DOWNLOAD_MODE_ASYNC) {
      return AsyncDownload(url, kPurchasedListText, jobId,
                           {[](CAsyncJobList& list, GUID* id) { return list.FindPurchasedPkgListJob(id, nullptr); },
                            [](CAsyncJobList& list, const GUID& id, const wchar_t* temp) {
                              list.AddPurchasedPkgListJob(id, temp);
                            }});
    }
    CMemoryTarget target;
    return SyncDownload(target, url, kPurchasedListText, progress, [&](CHttpTarget&) {
      return m_sink->ProcessPurchasedPkgList(reinterpret_cast<const BYTE*>(target.Buffer().data()),
                                             static_cast<ULONG>(target.Buffer().size()));
    });
  });
}

HRESULT CDownloadMgr::DownloadPkg(const wchar_t* pkgCode, const wchar_t* pkgFileName,
                                  NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                                  GUID* jobId) {
  return Guarded([&] {
    if (!IsValidPkgCode(pkgCode) || !IsNonEmpty(pkgFileName)) return E_INVALIDARG;
    if (const HRESULT checked = CheckRequest(mode, jobId); checked != S_OK) return checked;
    const std::string url = TemplateUrl(m_sink.Get(), "PackageDownload", 1, [&](CServerUrl& u) {
      u.SetPlaceholder(0, std::wstring_view(pkgCode));
    });
    if (mode == NERB_DOWNLOAD_MODE_ASYNC) {
      return AsyncDownload(url, kPkgText, jobId,
                           {[&](CAsyncJobList& list, GUID* id) { return list.FindPkgJob(id, pkgCode, nullptr, nullptr); },
                            [&](CAsyncJobList& list, const GUID& id, const wchar_t* temp) {
                              list.AddPkgJob(id, pkgCode, pkgFileName, temp);
                            }});
    }
    CFileTarget target;
    return SyncDownload(target, url, kPkgText, progress, [&](CHttpTarget& t) {
      if (progress != nullptr) (void)progress->OnNotify(kProcessingText, 100, -1, -1, -1);
      return m_sink->ProcessPkg(WideName(t).c_str(), pkgFileName);
    });
  });
}

HRESULT CDownloadMgr::DownloadPkgConfig(const wchar_t* pkgCode, NERB_PKG_CONFIG_MODE configMode,
                                        NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                                        GUID* jobId) {
  return Guarded([&] {
    if (!IsValidPkgCode(pkgCode) ||
        (configMode != NERB_PKG_CONFIG_MODE_FREE && configMode != NERB_PKG_CONFIG_MODE_PURCHASED)) {
      return E_INVALIDARG;
    }
    if (const HRESULT checked = CheckRequest(mode, jobId); checked != S_OK) return checked;
    const bool purchased = configMode == NERB_PKG_CONFIG_MODE_PURCHASED;
    const std::string url = TemplateUrl(
        m_sink.Get(), purchased ? "PuchasedCMLEntry" : "FreeCMLEntry", purchased ? 3 : 1,
        [&](CServerUrl& u) {
          u.SetPlaceholder(0, std::wstring_view(pkgCode));
          if (purchased) {
            u.SetUrlPlaceholder(1, URL_VALUE_INSTALLATION_GUID);
            u.SetUrlPlaceholder(2, URL_VALUE_CUSTOMER_GUID);
          }
        });
    if (mode == NERB_DOWNLOAD_MODE_ASYNC) {
      const int configNumber = static_cast<int>(configMode);
      return AsyncDownload(url, kPkgConfigText, jobId,
                           {[&](CAsyncJobList& list, GUID* id) {
                              return list.FindPkgConfigJob(id, pkgCode, configNumber, nullptr);
                            },
                            [&](CAsyncJobList& list, const GUID& id, const wchar_t* temp) {
                              list.AddPkgConfigJob(id, pkgCode, configNumber, temp);
                            }});
    }
    CFileTarget target;
    return SyncDownload(target, url, kPkgConfigText, progress, [&](CHttpTarget& t) {
      return m_sink->ProcessPkgConfig(WideName(t).c_str());
    });
  });
}

HRESULT CDownloadMgr::DownloadPkgCatUpdateList(const wchar_t* lastTimestamp, NERB_DOWNLOAD_MODE mode,
                                               INerbDownloadProgress* progress, GUID* jobId) {
  return Guarded([&] {
    if (const HRESULT checked = CheckRequest(mode, jobId); checked != S_OK) return checked;
    const std::string url = TemplateUrl(m_sink.Get(), "PackageCatalogUpdateList", 1, [&](CServerUrl& u) {
      SetTextOrNull(u, 0, lastTimestamp);
    });
    if (mode == NERB_DOWNLOAD_MODE_ASYNC) {
      return AsyncDownload(url, kCatUpdateListText, jobId,
                           {[](CAsyncJobList& list, GUID* id) { return list.FindPkgCatUpdateListJob(id, nullptr); },
                            [](CAsyncJobList& list, const GUID& id, const wchar_t* temp) {
                              list.AddPkgCatUpdateListJob(id, temp);
                            }});
    }
    CFileTarget target;
    return SyncDownload(target, url, kCatUpdateListText, progress, [&](CHttpTarget& t) {
      return m_sink->ProcessPkgCatUpdateList(WideName(t).c_str());
    });
  });
}

HRESULT CDownloadMgr::DownloadPkgCatUpdate(const wchar_t* pkgCatUpdateFileName,
                                           NERB_DOWNLOAD_MODE mode, INerbDownloadProgress* progress,
                                           GUID* jobId) {
  return Guarded([&] {
    if (!IsNonEmpty(pkgCatUpdateFileName)) return E_INVALIDARG;
    if (const HRESULT checked = CheckRequest(mode, jobId); checked != S_OK) return checked;
    const std::string url = TemplateUrl(m_sink.Get(), "PackageCatalogUpdate", 1, [&](CServerUrl& u) {
      u.SetPlaceholder(0, std::wstring_view(pkgCatUpdateFileName));
    });
    if (mode == NERB_DOWNLOAD_MODE_ASYNC) {
      // The progress sink may also take the service's own notifications of the job.
      return AsyncDownload(url, kCatUpdateText, jobId,
                           {[&](CAsyncJobList& list, GUID* id) {
                              return list.FindPkgCatUpdateJob(id, pkgCatUpdateFileName, nullptr);
                            },
                            [&](CAsyncJobList& list, const GUID& id, const wchar_t* temp) {
                              list.AddPkgCatUpdateJob(id, pkgCatUpdateFileName, temp);
                            },
                            true},
                           progress);
    }
    CMemoryTarget target;
    return SyncDownload(target, url, kCatUpdateText, progress, [&](CHttpTarget&) {
      return m_sink->ProcessPkgCatUpdate(reinterpret_cast<const BYTE*>(target.Buffer().data()),
                                         static_cast<ULONG>(target.Buffer().size()));
    });
  });
}

HRESULT CDownloadMgr::DownloadStyleSheets(const wchar_t* lastXsltTimestamp,
                                          const wchar_t* lastCssTimestamp, NERB_DOWNLOAD_MODE mode,
                                          INerbDownloadProgress* progress, GUID* jobId) {
  return Guarded([&] {
    if (!IsEmptyOrValidTimestamp(lastXsltTimestamp) || !IsEmptyOrValidTimestamp(lastCssTimestamp)) {
      return E_INVALIDARG;
    }
    if (const HRESULT checked = CheckRequest(mode, jobId); checked != S_OK) return checked;
    const auto sheetUrl = [&](const char* code, const wchar_t* timestamp) {
      return TemplateUrl(m_sink.Get(), code, 3, [&](CServerUrl& u) {
        u.SetUrlPlaceholder(0, URL_VALUE_BROWSER_VERSION);
        u.SetUrlPlaceholder(1, URL_VALUE_SYSTEM_LANGUAGE);
        SetTextOrNull(u, 2, timestamp);
      });
    };
    const std::string xsltUrl = sheetUrl("XSLTStyleSheet", lastXsltTimestamp);
    const std::string cssUrl = sheetUrl("CSSStyleSheet", lastCssTimestamp);
    if (mode == NERB_DOWNLOAD_MODE_ASYNC) return AsyncStyleSheets(xsltUrl, cssUrl, jobId);
    CFileTarget xslt;
    CFileTarget css;
    xslt.SetUrl(xsltUrl);
    css.SetUrl(cssUrl);
    xslt.SetDescription(kStyleSheetsText);
    css.SetDescription(kStyleSheetsText);
    CHttpSession session;
    session.SetProgressSink(progress);
    session.AddTarget(&xslt);
    session.AddTarget(&css);
    if (const HRESULT result = session.Run(); result != S_OK) return result;
    if (xslt.Status() != 200 && css.Status() != 200) return S_OK;
    const std::wstring xsltName = xslt.Status() == 200 ? WideName(xslt) : std::wstring();
    const std::wstring cssName = css.Status() == 200 ? WideName(css) : std::wstring();
    Check(m_sink->ProcessStyleSheets(xsltName.empty() ? nullptr : xsltName.c_str(),
                                     cssName.empty() ? nullptr : cssName.c_str()));
    return S_OK;
  });
}

HRESULT CDownloadMgr::AsyncStyleSheets(const std::string& xsltUrl, const std::string& cssUrl,
                                       GUID* jobId) {
  CAsyncJobList list;
  OpenJobList(list);
  if (list.FindStyleSheetsJob(jobId, nullptr, nullptr)) return S_FALSE;
  const std::string xsltName = MakeJobTempFileName();
  const std::string cssName = MakeJobTempFileName();
  CBitsFilePair xslt;
  xslt.SetRemoteUrl(xsltUrl.c_str());
  xslt.SetLocalName(xsltName.c_str());
  CBitsFilePair css;
  css.SetRemoteUrl(cssUrl.c_str());
  css.SetLocalName(cssName.c_str());
  CBitsJobManager manager;
  manager.AddJobFile(&xslt);
  manager.AddJobFile(&css);
  manager.CreateDownloadJob(kStyleSheetsText, jobId, nullptr);
  list.AddStyleSheetsJob(*jobId, com::FromUtf8(xsltName).c_str(), com::FromUtf8(cssName).c_str());
  list.SaveList();
  if (list.IsDirty()) RaiseError(E_FAIL);
  return S_OK;
}

} // namespace download
