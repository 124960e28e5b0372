// The URL history of the player view: each completed package page is added under its
// package's and page's titles, and a choice from the list navigates back to it; the package
// library hears which package was played.
#include "content/pages/CLeafwardenOb.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/navigation/BstrText.h"
#include "content/pages/TextCompare.h"
#include "platform/com/ComRuntime.h"

namespace pages {

namespace {

using navigation::OwnedBstr;

} // namespace

// The guid is filled in whenever the navigation manager answers S_OK with a non-empty one, even if
// the library then does not know the package. Callers therefore test package, not guid. A non-null
// package also guarantees a non-null library and a navigation manager, which the callers use
// without testing again.
CLeafwardenOb::LibraryPackage CLeafwardenOb::CurrentLibraryPackage() const {
  LibraryPackage current;
  OwnedBstr guid;
  if (!m_navigationManager || m_navigationManager->GetCurrentPackageGUID(guid.Out()) != S_OK || guid.Text().empty())
    return current;
  current.guid = guid.Text();
  if (FAILED(com::CreateInstance(kCrateshelfClassId, current.library, CLSCTX_ALL)) || !current.library ||
      FAILED(current.library->GetLibraryPackage(guid.Get(), current.package.Put())) || !current.package)
    current.package = nullptr;
  return current;
}

void CLeafwardenOb::NotePackagePlayed() {
  const LibraryPackage current = CurrentLibraryPackage();
  if (current.package) current.library->NotifyPackagePlayed(current.package.Get());
}

std::string CLeafwardenOb::BuildHistoryTitle() {
  const LibraryPackage current = CurrentLibraryPackage();
  if (!current.package) return {};
  const com::ComPtr<ILibraryPackage>& package = current.package;
  OwnedBstr url;
  m_navigationManager->GetLocationURL(url.Out());
  INT count = 0;
  OwnedBstr packageTitle;
  if (FAILED(package->GetPageCount(&count))) return {};
  package->GetPackageTitle(packageTitle.Out());
  for (INT page = 0; page < count; ++page) {
    OwnedBstr title;
    OwnedBstr file;
    package->GetPageTitle(page, title.Out());
    package->GetPageFilename(page, file.Out());
    if (EqualsIgnoringCase("x-nerb://package." + current.guid + "/" + file.Text(), url.Text()))
      return HistoryTitle(packageTitle.Text(), title.Text());
  }
  return {};
}

void CLeafwardenOb::AddCurrentPageToHistory() {
  OwnedBstr url;
  if (!m_navigationManager) return;
  m_navigationManager->GetLocationURL(url.Out());
  const std::string title = BuildHistoryTitle();
  // An empty title is the sign that the URL is no page of a known package, so such pages stay out
  // of the history.
  if (title.empty()) return;
  m_urlHistory.AddUrl(url.Text(), title);
  BOOL visible = FALSE;
  // A list already on screen is shown again after the new entry is stored; a hidden one is left
  // hidden.
  if (m_historyList && SUCCEEDED(m_historyList->IsVisible(&visible)) && visible) ShowHistoryList(true);
}

} // namespace pages
