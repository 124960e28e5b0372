// CPathwardenOb: the installer entries and the download manager's data entries. Each passes
// its work to the catalogue model or the bookkeeping readers and then brings the rest of the
// navigation manager up to date.
#include "content/pathwarden/CPathwardenOb.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/ProtocolModule.h"
#include "platform/com/ErrorInfo.h"
#include "shared/files/FilePaths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace pathwarden {
namespace {

// Treats a null pointer as empty text, so the entries below can convert optional arguments without
// a check.
std::string Utf8(const wchar_t* text) { return text ? com::ToUtf8(text) : std::string(); }

/// Writes `size` bytes to a new private, uniquely named temporary file; empty when it fails.
std::string WriteTempFile(const BYTE* data, ULONG size) {
  const std::string path = files::MakeTempFileName("zolmdld");
  if (path.empty()) return {};
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), size);
  // Closing flushes the buffered bytes, so the stream is tested only afterwards; a write that
  // fails that late still removes the partial file and returns an empty path.
  if (out.close(), !out) {
    std::remove(path.c_str());
    return {};
  }
  return path;
}

} // namespace

// Drops what was derived from the old content before telling the sinks, so a sink that asks again
// from inside the event does not get the old package list or cache files. With `fire` false only
// the event is left out.
void CPathwardenOb::ContentChanged(bool fire) {
  DeleteCacheFiles();
  m_access->ReleasePackageList();
  if (fire) m_events.FireNavEvent(kNavEventContentChanged);
}

// Shows a package's opening page. A book opens at its first page; for anything else the page after
// the first is preferred, and the first is kept when there is no next one. A package whose first
// page cannot be found leaves the view where it is.
void CPathwardenOb::OpenPackage(const std::string& guid, bool book) {
  std::string page;
  if (FAILED(m_parser.GetFirstPageURL(guid, page))) return;
  std::string next;
  if (!book && m_dispatcher.GetNextPageURL(page, next) == S_OK && !next.empty()) page = next;
  if (!page.empty()) m_navigation.Navigate(page);
}

// ---- IPathwardenInstaller --------------------------------------------------------------------

HRESULT CPathwardenOb::InstallPackage(BSTR packageFolder) {
  std::string guid;
  const HRESULT hr = m_catalogModel.InstallFromManifest(navigation::BstrText(packageFolder), &guid, true, true);
  // Why it failed, kept for the caller past the calls below.
  const std::string reason = FAILED(hr) ? com::TakeThreadErrorDescription() : std::string();
  // Runs after a failed install too, since that may have changed part of the content before it
  // stopped.
  ContentChanged();
  // Only S_OK opens the package; other success codes leave the view alone. Passing true for `book`
  // keeps the first page itself.
  if (hr == S_OK) OpenPackage(guid, true);
  if (ICrateshelfAccess* library = Library()) {
    navigation::OwnedBstr installed(guid);
    library->NotifyPackageInstalled(installed.Get());
  }
  // The calls above may have replaced the thread's error description, so the saved reason is set
  // again just before returning.
  if (FAILED(hr)) com::SetThreadError("Pathwarden", reason);
  return hr;
}

HRESULT CPathwardenOb::InstallPackageConfiguration(BSTR packageGUID, IStream* configuration) {
  const HRESULT hr = m_catalogModel.InstallPackageConfiguration(navigation::BstrText(packageGUID), configuration);
  ContentChanged();
  return hr;
}

HRESULT CPathwardenOb::RemovePackage(BSTR packageGUID) {
  const HRESULT hr = m_catalogModel.RemovePackage(navigation::BstrText(packageGUID));
  ContentChanged();
  // Moves the view to the home page whatever the result, so that it does not stay on a page of the
  // removed package.
  NavigateView(m_navigation.HomePageUrl());
  return hr;
}

HRESULT CPathwardenOb::InstallPackageIfValid(BSTR packageFolder, BSTR packageGUID, BOOL* ok) {
  // GUIDs are ASCII: widening each byte gives the catalogue's text; other input matches nothing.
  const std::string guid = navigation::BstrText(packageGUID);
  // A package the catalogue already lists gives S_FALSE, which counts as success below: `ok`
  // becomes TRUE although nothing was merged.
  const HRESULT hr = m_catalogProxy.PackageExists(std::u16string(guid.begin(), guid.end()))
                         ? S_FALSE
                         : m_catalogModel.InstallFromManifest(navigation::BstrText(packageFolder), nullptr, false, false);
  m_events.FireNavEvent(kNavEventContentChanged);
  // `ok` is optional; the same outcome can be read from the result.
  if (ok) *ok = SUCCEEDED(hr) ? TRUE : FALSE;
  return hr;
}

// ---- INerbDownloadData -----------------------------------------------------------------------

HRESULT CPathwardenOb::GetServerURL(const wchar_t* serverCode, BSTR* urlTemplate) {
  if (!urlTemplate) return E_POINTER;
  std::string url;
  const HRESULT hr = m_access->GetServerURL(Utf8(serverCode), url);
  // The output is written only on success, and the new string then belongs to the caller.
  if (SUCCEEDED(hr)) *urlTemplate = navigation::NewBstr(url);
  return hr;
}

HRESULT CPathwardenOb::ProcessServerConfig(const wchar_t* tempFile) {
  // The result of storing the configuration is not passed on: the caller gets S_OK either way.
  m_access->InstallServerConfiguration(Utf8(tempFile));
  return S_OK;
}

HRESULT CPathwardenOb::ProcessPurchasedPkgList(const BYTE*, ULONG) { return E_FAIL; }

HRESULT CPathwardenOb::ProcessPkg(const wchar_t* tempFile, const wchar_t* packageFile) {
  // The destination comes first, the source second. `moved` records whether the file at the
  // destination was put there by this call, so that the cleanup below never deletes a file that
  // was there before a failed move.
  const bool moved = files::MoveFileSilently(Utf8(packageFile), Utf8(tempFile));
  // The downloaded file's own path stands in for the package folder.
  navigation::OwnedBstr folder(Utf8(packageFile));
  const HRESULT hr = InstallPackage(folder.Get());
  // A refused download goes: left where packages live it would be taken for an installed one.
  if (FAILED(hr) && moved && files::IsRegularFile(Utf8(packageFile))) {
    // The overload with an error code does not throw when the file cannot be removed, so the
    // install's result still reaches the caller.
    std::error_code ignored;
    std::filesystem::remove(Utf8(packageFile), ignored);
  }
  return hr;
}

HRESULT CPathwardenOb::ProcessPkgConfig(const wchar_t* tempFile) {
  std::string code;
  bool newlyPurchased = false;
  const HRESULT hr = m_catalogModel.AcceptDownloadedConfiguration(Utf8(tempFile), code, newlyPurchased);
  // Comes before OpenPackage, so the page lookup does not work from the package list held before
  // the download.
  ContentChanged();
  // A page is opened only when the configuration was accepted with S_OK, marks a new purchase and
  // names a package code. The library is not asked for otherwise.
  ICrateshelfAccess* library = hr == S_OK && newlyPurchased && !code.empty() ? Library() : nullptr;
  if (!library) return hr;
  navigation::OwnedBstr packageCode(code), guid;
  LONG installed = 0;
  // From here on a failing library call only means that no page is opened; the caller still gets
  // the result of accepting the configuration.
  if (FAILED(library->GetGuidFromPackageCode(packageCode.Get(), guid.Out()))) return hr;
  if (FAILED(library->IsInstalled(guid.Get(), &installed)) || !installed) return hr;
  LONG book = 1;
  // When the library cannot tell, the package counts as a book and opens at its first page. The
  // value is set again because the failed call may have written to it.
  if (FAILED(library->IsBook(guid.Get(), &book))) book = 1;
  OpenPackage(guid.Text(), book != 0);
  return hr;
}

HRESULT CPathwardenOb::ProcessPkgCatUpdateList(const wchar_t*) { return E_FAIL; }

HRESULT CPathwardenOb::ProcessPkgCatUpdate(const BYTE* data, ULONG size) {
  // Null data is accepted with size 0, which produces an empty temporary file.
  if (!data && size) return E_POINTER;
  if (!m_store) return E_FAIL;
  // The store reads the zipped document from a path, so the bytes in memory go through a temporary
  // file, which is removed as soon as the store has returned.
  const std::string path = WriteTempFile(data, size);
  if (path.empty()) return E_FAIL;
  com::ComPtr<IStream> stream;
  m_store->ReadZippedDocument(com::FromUtf8(path).c_str(), stream.Put());
  std::remove(path.c_str());
  const HRESULT hr = m_catalogModel.MergeCatalogUpdate(stream.Get(), nullptr, nullptr, navigation::EntryTime(), true);
  // While update events are suppressed, the cache files and the package list are still dropped;
  // only the event to the sinks is held back.
  ContentChanged(!m_navigation.AreCatalogUpdateEventsSuppressed());
  return hr;
}

HRESULT CPathwardenOb::ProcessStyleSheets(const wchar_t* xsltTempFile, const wchar_t* cssTempFile) {
  // Renaming over the old sheet replaces it in one step: a failed move leaves the old one.
  if (xsltTempFile) files::MoveFileSilently(m_access->GetBookkeepingPath(navigation::BookkeepingPath::kXslStyleSheet), Utf8(xsltTempFile));
  // Each sheet is independent: a null path leaves that sheet as it is, and a failed move does not
  // change the S_OK returned.
  if (cssTempFile) files::MoveFileSilently(m_access->GetBookkeepingPath(navigation::BookkeepingPath::kCssStyleSheet), Utf8(cssTempFile));
  return S_OK;
}

} // namespace pathwarden
