/*
 * Receives what the download manager has fetched and either passes it to the navigation manager's
 * own sink or works through it here. Forwarded calls go through Forward and OnUiThread; the two
 * list handlers instead request further downloads for what their lists name. Settings carry the
 * catalogue's state between calls: ShouldApplyCatalogUpdate notes a stamp as "CatalogUpdating",
 * and ProcessPkgCatUpdate copies it to "CatalogUpdated" once the sink answers S_OK.
 */
#include "content/pages/download/LeafwardenDownloadData.h"

#include "content/navigation/BstrText.h"
#include "content/navigation/StoreDocuments.h"
#include "content/pages/download/CDownloadDialog.h"
#include "content/pages/download/CPackageDownloadListDialog.h"
#include "content/pages/download/CatalogUpdateStatus.h"
#include "content/pages/download/CatalogUpdates.h"
#include "content/pages/download/DownloadFolder.h"
#include "content/pages/download/DownloadSession.h"
#include "content/pages/download/PurchasedList.h"
#include "content/pages/update/CInitialCatalogUpdate.h"
#include "content/store/IPackageStore.h"
#include "content/web/WebClient.h"
#include "platform/com/ComRuntime.h"
#include "shared/files/FilePaths.h"
#include "shared/settings/Settings.h"

#include <cstdio>
#include <fstream>
#include <optional>

namespace pages {

namespace {

using navigation::BstrText;
using navigation::OwnedBstr;

/// The checks of the purchased list over the navigation manager and the package library.
PurchasedListChecks BookkeepingChecks(IPathwarden* navigation, ICrateshelfAccess* library) {
  // The checks hold plain pointers and add no reference, so they must not be used after the
  // navigation manager or the library is released. Either pointer may be null.
  PurchasedListChecks checks;
  checks.isUpdateNeeded = [navigation](const std::string& code, const std::string& time) {
    // The answer counts whatever the call's result: for a package that is not installed the
    // navigation manager fails the lookup and leaves it "needed".
    BOOL needed = FALSE;
    if (navigation) navigation->IsPackageUpdateNeeded(OwnedBstr(code).Get(), OwnedBstr(time).Get(), &needed);
    return needed != FALSE;
  };
  checks.titleOf = [navigation](const std::string& code) {
    OwnedBstr title;
    if (!navigation || FAILED(navigation->GetPackageTitleFromCode(OwnedBstr(code).Get(), title.Out()))) return std::string();
    return title.Text();
  };
  checks.isPublicDomain = [library](const std::string& code) {
    OwnedBstr guid;
    LONG publicDomain = 0;
    // Every step must succeed, the GUID lookup, a non-empty GUID and the IsPD call; otherwise the
    // package counts as not public domain.
    return library && SUCCEEDED(library->GetGuidFromPackageCode(OwnedBstr(code).Get(), guid.Out())) &&
           !guid.Text().empty() && SUCCEEDED(library->IsPD(guid.Get(), &publicDomain)) && publicDomain;
  };
  return checks;
}

} // namespace

// Passes the bytes through a temporary file, because the store-based reader takes a path. The file
// is removed on success and on failure alike; none is returned when it cannot be written or read
// back.
std::optional<std::string> StageDownloadedData(const BYTE* data, ULONG size) {
  const std::string path = files::MakeTempFileName("zdl");
  if (path.empty()) return std::nullopt;
  std::string bytes;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), size);
    // Closing flushes the stream, so a write error shows in the test of `out` below and the reader
    // finds the complete file.
    out.close();
    com::ComPtr<IPackageStore> store;
    if (!out || FAILED(com::CreateInstance(store::kClsidSecurityOb, store, CLSCTX_ALL)) ||
        FAILED(navigation::ReadDataFileText(store.Get(), path, bytes))) {
      std::remove(path.c_str());
      return std::nullopt;
    }
  }
  // The block above has ended, so the stream and the store are already released when the file is
  // removed.
  std::remove(path.c_str());
  return bytes;
}

// Without a catalogue update object the call runs directly on the current thread. Callers here
// capture locals by reference and read them right afterwards, so they rely on the call being
// finished on return.
void LeafwardenDownloadData::OnUiThread(const std::function<void()>& call) const {
  if (CInitialCatalogUpdate* update = m_state ? m_state->CatalogUpdate() : nullptr) update->RunOnUiThread(call);
  else call();
}

// Looks up the navigation manager's sink and uses it within one UI-thread call, so the interface
// pointer is obtained, used and released on the same thread. The result stays E_NOTIMPL when there
// is no manager or it offers no such interface.
template <class Call>
HRESULT LeafwardenDownloadData::Forward(Call call) const {
  HRESULT result = E_NOTIMPL;
  OnUiThread([&] {
    com::ComPtr<INerbDownloadData> sink;
    IPathwarden* navigation = m_state ? m_state->NavigationManager() : nullptr;
    if (navigation && SUCCEEDED(navigation->QueryInterface(INerbDownloadData::kIid, sink.PutVoid())) && sink)
      result = call(*sink);
  });
  return result;
}

HRESULT LeafwardenDownloadData::GetServerURL(const wchar_t* serverCode, BSTR* urlTemplate) {
  return Forward([&](INerbDownloadData& sink) { return sink.GetServerURL(serverCode, urlTemplate); });
}

HRESULT LeafwardenDownloadData::ProcessServerConfig(const wchar_t* tempFile) {
  return Forward([&](INerbDownloadData& sink) { return sink.ProcessServerConfig(tempFile); });
}

HRESULT LeafwardenDownloadData::ProcessPkg(const wchar_t* tempFile, const wchar_t* packageFile) {
  return Forward([&](INerbDownloadData& sink) { return sink.ProcessPkg(tempFile, packageFile); });
}

HRESULT LeafwardenDownloadData::ProcessPkgConfig(const wchar_t* tempFile) {
  return Forward([&](INerbDownloadData& sink) { return sink.ProcessPkgConfig(tempFile); });
}

// More than a test: a positive answer also records the stamp as the update in progress. With
// "2004-5-11-1" applied last, "PCUpdate2004-5-12-3.xml" stores "2004-5-12-3"; a refused name
// leaves the setting alone.
bool ShouldApplyCatalogUpdate(const std::string& fileName) {
  const std::optional<std::string> stamp = CatalogUpdateStamp(fileName);
  if (!stamp || !IsNewCatalogUpdate(*stamp, settings::ReadSettingText(L"Installation", L"CatalogUpdated", ""))) return false;
  settings::WriteSetting(L"Installation", L"CatalogUpdating", com::FromUtf8(*stamp).c_str());
  return true;
}

HRESULT LeafwardenDownloadData::ProcessPkgCatUpdateList(const wchar_t* tempFile) {
  CCatalogUpdateStatusReporter& status = CatalogStatusReporter();
  if (!m_state || !m_state->DownloadManager()) return E_FAIL;
  if (m_state->IsCatalogUpdateStopped()) {
    status.SetDownloadProgress(-1, -1);
    return S_OK;
  }
  INerbDownloadMgr& downloads = *m_state->DownloadManager();
  // The update files are background jobs, which the catalogue update's worker collects when
  // one runs; a list-only update fetches them at once.
  CInitialCatalogUpdate* const update = m_state->CatalogUpdate();
  const bool synchronous = update && update->IsListOnly();
  const NERB_DOWNLOAD_MODE mode = synchronous ? NERB_DOWNLOAD_MODE_SYNC : NERB_DOWNLOAD_MODE_ASYNC;
  // Null when no catalogue update object exists; the downloads then run without a progress sink.
  INerbDownloadProgress* const progress = update;
  GUID jobId{};
  GUID* const jobBuffer = synchronous ? nullptr : &jobId;
  // A list that cannot be read names no files; the configurations are refreshed all the same.
  std::string bytes;
  com::ComPtr<IPackageStore> store;
  if (tempFile && SUCCEEDED(com::CreateInstance(store::kClsidSecurityOb, store, CLSCTX_ALL)))
    navigation::ReadDataFileText(store.Get(), com::ToUtf8(tempFile), bytes);
  const std::vector<std::string> names = ReadCatalogUpdateList(bytes).value_or(std::vector<std::string>{});
  com::ComPtr<ICrateshelfAccess> library;
  if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL)) || !library) return E_FAIL;
  // The library does not re-index while the catalogue changes.
  library->SuspendUpdates(TRUE);
  // Undoes the suspension and clears the download status. Every way out below this point has to
  // run it first, or the library would stay suspended.
  const auto endList = [&] {
    library->SuspendUpdates(FALSE);
    status.SetDownloadProgress(-1, -1);
  };
  const int count = static_cast<int>(names.size());
  // Counts from 1 because the status line shows this number; the lookup in `names` subtracts 1
  // again. An abort leaves the loop and is answered with E_FAIL after the cleanup.
  for (int index = 1; index <= count && !m_state->IsCatalogListAborted(); ++index) {
    // A stopped update ends as S_OK and a stopping worker as E_FAIL; both return before the
    // configuration refresh.
    if (m_state->IsCatalogUpdateStopped()) {
      endList();
      return S_OK;
    }
    if (update && update->IsStopping()) {
      endList();
      return E_FAIL;
    }
    const std::string& name = names[static_cast<std::size_t>(index - 1)];
    if (ShouldApplyCatalogUpdate(name)) {
      status.SetDownloadProgress(index, count);
      downloads.DownloadPkgCatUpdate(com::FromUtf8(name).c_str(), mode, progress, jobBuffer);
    }
    // Written after each name, fetched or skipped; ProcessPkgCatUpdate records no stamp while it
    // reads "0".
    settings::WriteSetting(L"Installation", L"CatalogUpdating", L"0");
  }
  endList();
  if (m_state->IsCatalogListAborted()) return E_FAIL;
  // The configurations of the installed packages are fetched anew in the background.
  std::vector<std::pair<std::wstring, bool>> installed;
  // The packages are first collected on the UI thread, where the navigation manager is used, and
  // the downloads are requested afterwards from the calling thread.
  OnUiThread([&] {
    IPathwarden* navigation = m_state->NavigationManager();
    for (int k = 0; navigation; ++k) {
      OwnedBstr code;
      BOOL purchased = FALSE;
      // Any result but S_OK ends the walk, so S_FALSE stops it just as a failure does.
      if (navigation->GetInstalledPackageAt(k, code.Out(), &purchased) != S_OK) break;
      installed.emplace_back(com::FromUtf8(code.Text()), purchased == TRUE);
    }
  });
  for (const auto& [code, purchased] : installed)
    downloads.DownloadPkgConfig(code.c_str(), purchased ? NERB_PKG_CONFIG_MODE_PURCHASED : NERB_PKG_CONFIG_MODE_FREE,
                                NERB_DOWNLOAD_MODE_ASYNC, nullptr, &jobId);
  return S_OK;
}

HRESULT LeafwardenDownloadData::ProcessPkgCatUpdate(const BYTE* data, ULONG size) {
  return Forward([&](INerbDownloadData& sink) {
    // Forward runs this only after it has found a navigation manager through m_state, so m_state
    // is not null here. A stopped update reports success without touching the data.
    if (m_state->IsCatalogUpdateStopped()) return S_OK;
    const HRESULT hr = sink.ProcessPkgCatUpdate(data, size);
    // "0" marks no update in progress: it never becomes the last update applied.
    if (const std::string updating = settings::ReadSettingText(L"Installation", L"CatalogUpdating", "");
        hr == S_OK && !updating.empty() && updating != "0")
      settings::WriteSetting(L"Installation", L"CatalogUpdated", com::FromUtf8(updating).c_str());
    return hr;
  });
}

HRESULT LeafwardenDownloadData::ProcessStyleSheets(const wchar_t* xsltTempFile, const wchar_t* cssTempFile) {
  return Forward([&](INerbDownloadData& sink) { return sink.ProcessStyleSheets(xsltTempFile, cssTempFile); });
}

// Lets the user choose among the purchased packages and requests each chosen one. With an active
// download dialog the files come one after another with progress; without one they become
// background jobs. Null data is accepted only with size 0.
HRESULT LeafwardenDownloadData::ProcessPurchasedPkgList(const BYTE* data, ULONG size) {
  if (!data && size) return E_POINTER;
  if (!m_state || !m_state->DownloadManager()) return E_FAIL;
  CDownloadDialog* dialog = m_state->ActiveDownloadDialog();
  const NERB_DOWNLOAD_MODE mode = dialog ? NERB_DOWNLOAD_MODE_SYNC : NERB_DOWNLOAD_MODE_ASYNC;
  INerbDownloadProgress* progress = dialog ? dialog->ProgressSink() : nullptr;
  GUID jobId{};
  // Lives until the function returns, so each return below ends the session. It also keeps alive
  // the library that the checks point to.
  const DownloadSession session;
  const std::optional<std::string> bytes = StageDownloadedData(data, size);
  if (!bytes) return S_OK;
  std::optional<std::vector<PurchasedEntry>> entries =
      ReadPurchasedList(*bytes, BookkeepingChecks(m_state->NavigationManager(), session.Library()));
  if (!entries || entries->empty()) return S_OK;
  // A single entry is downloaded without asking. OK with nothing checked leaves no entries, so the
  // loop below does not run and the result is S_OK.
  if (entries->size() > 1) {
    CPackageDownloadListDialog chooser(std::move(*entries), nullptr);
    if (chooser.exec() != QDialog::Accepted) return S_OK;
    entries = chooser.Entries();
  }
  const std::string folder = PackageDownloadFolder();
  const int count = static_cast<int>(entries->size());
  for (int i = 0; i < count; ++i) {
    const PurchasedEntry& entry = (*entries)[static_cast<std::size_t>(i)];
    // Read before each file, so a cancel during one download keeps the next from starting; the
    // result is still S_OK.
    if (dialog && dialog->IsCancelled()) break;
    if (dialog) {
      dialog->SetFileProgress(i, count);
      dialog->SetTitle(entry.title);
    }
    const std::optional<std::string> path = files::NamedFilePath(folder, entry.code, ".dpk");
    if (!path) continue;  // a code that cannot name a file in the download folder
    const std::wstring code = com::FromUtf8(entry.code);
    const std::wstring file = com::FromUtf8(*path);
    // A failed package does not stop the others while the internet is reachable; offline, the rest
    // would fail too, so the list ends with E_FAIL.
    if (FAILED(m_state->DownloadManager()->DownloadPkg(code.c_str(), file.c_str(), mode, progress,
                                                       dialog ? nullptr : &jobId)) &&
        !web::IsInternetOnline())
      return E_FAIL;
  }
  if (dialog) dialog->SetTitle({});
  return S_OK;
}

} // namespace pages
