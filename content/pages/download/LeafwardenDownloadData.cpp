#include "content/pages/download/LeafwardenDownloadData.h"

#include "content/navigation/BstrText.h"
#include "content/navigation/StoreDocuments.h"
#include "content/pages/download/CDownloadDialog.h"
#include "content/pages/download/CPackageDownloadListDialog.h"
#include "content/pages/download/DownloadFolder.h"
#include "content/pages/download/DownloadSession.h"
#include "content/pages/download/PurchasedList.h"
#include "content/store/IPackageStore.h"
#include "content/web/WebClient.h"
#include "platform/com/ComRuntime.h"
#include "shared/files/FilePaths.h"

#include <cstdio>
#include <fstream>

namespace pages {

namespace {

using navigation::BstrText;
using navigation::OwnedBstr;

/// The checks of the purchased list over the navigation manager and the package library.
PurchasedListChecks BookkeepingChecks(IPathwarden* navigation, ICrateshelfAccess* library) {
  PurchasedListChecks checks;
  checks.isUpdateNeeded = [navigation](const std::string& code, const std::string& time) {
    BOOL needed = FALSE;
    return navigation &&
           SUCCEEDED(navigation->IsPackageUpdateNeeded(OwnedBstr(code).Get(), OwnedBstr(time).Get(), &needed)) &&
           needed;
  };
  checks.titleOf = [navigation](const std::string& code) {
    OwnedBstr title;
    if (!navigation || FAILED(navigation->GetPackageTitleFromCode(OwnedBstr(code).Get(), title.Out()))) return std::string();
    return title.Text();
  };
  checks.isPublicDomain = [library](const std::string& code) {
    OwnedBstr guid;
    LONG publicDomain = 0;
    return library && SUCCEEDED(library->GetGuidFromPackageCode(OwnedBstr(code).Get(), guid.Out())) &&
           !guid.Text().empty() && SUCCEEDED(library->IsPD(guid.Get(), &publicDomain)) && publicDomain;
  };
  return checks;
}

} // namespace

std::optional<std::string> StageDownloadedData(const BYTE* data, ULONG size) {
  const std::string path = files::MakeTempFileName("zdl");
  if (path.empty()) return std::nullopt;
  std::string bytes;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), size);
    out.close();
    com::ComPtr<IPackageStore> store;
    if (!out || FAILED(com::CreateInstance(store::kClsidSecurityOb, store, CLSCTX_ALL)) ||
        FAILED(navigation::ReadDataFileText(store.Get(), path, bytes))) {
      std::remove(path.c_str());
      return std::nullopt;
    }
  }
  std::remove(path.c_str());
  return bytes;
}

template <class Call>
HRESULT LeafwardenDownloadData::Forward(Call call) const {
  com::ComPtr<INerbDownloadData> sink;
  IPathwarden* navigation = m_state ? m_state->NavigationManager() : nullptr;
  if (!navigation || FAILED(navigation->QueryInterface(INerbDownloadData::kIid, sink.PutVoid())) || !sink)
    return E_NOTIMPL;
  return call(*sink);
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

HRESULT LeafwardenDownloadData::ProcessPkgCatUpdateList(const wchar_t* tempFile) {
  return Forward([&](INerbDownloadData& sink) { return sink.ProcessPkgCatUpdateList(tempFile); });
}

HRESULT LeafwardenDownloadData::ProcessPkgCatUpdate(const BYTE* data, ULONG size) {
  return Forward([&](INerbDownloadData& sink) { return sink.ProcessPkgCatUpdate(data, size); });
}

HRESULT LeafwardenDownloadData::ProcessStyleSheets(const wchar_t* xsltTempFile, const wchar_t* cssTempFile) {
  return Forward([&](INerbDownloadData& sink) { return sink.ProcessStyleSheets(xsltTempFile, cssTempFile); });
}

HRESULT LeafwardenDownloadData::ProcessPurchasedPkgList(const BYTE* data, ULONG size) {
  if (!data && size) return E_POINTER;
  if (!m_state || !m_state->DownloadManager()) return E_FAIL;
  CDownloadDialog* dialog = m_state->ActiveDownloadDialog();
  const NERB_DOWNLOAD_MODE mode = dialog ? NERB_DOWNLOAD_MODE_SYNC : NERB_DOWNLOAD_MODE_ASYNC;
  INerbDownloadProgress* progress = dialog ? dialog->ProgressSink() : nullptr;
  GUID jobId{};
  const DownloadSession session;
  const std::optional<std::string> bytes = StageDownloadedData(data, size);
  if (!bytes) return S_OK;
  std::optional<std::vector<PurchasedEntry>> entries =
      ReadPurchasedList(*bytes, BookkeepingChecks(m_state->NavigationManager(), session.Library()));
  if (!entries || entries->empty()) return S_OK;
  if (entries->size() > 1) {
    CPackageDownloadListDialog chooser(std::move(*entries), nullptr);
    if (chooser.exec() != QDialog::Accepted) return S_OK;
    entries = chooser.Entries();
  }
  const std::string folder = PackageDownloadFolder();
  const int count = static_cast<int>(entries->size());
  for (int i = 0; i < count; ++i) {
    const PurchasedEntry& entry = (*entries)[static_cast<std::size_t>(i)];
    if (dialog && dialog->IsCancelled()) break;
    if (dialog) {
      dialog->SetFileProgress(i, count);
      dialog->SetTitle(entry.title);
    }
    const std::wstring code = com::FromUtf8(entry.code);
    const std::wstring file = com::FromUtf8(folder + "/" + entry.code + ".dpk");
    if (FAILED(m_state->DownloadManager()->DownloadPkg(code.c_str(), file.c_str(), mode, progress,
                                                       dialog ? nullptr : &jobId)) &&
        !web::IsInternetOnline())
      return E_FAIL;
  }
  if (dialog) dialog->SetTitle({});
  return S_OK;
}

} // namespace pages
