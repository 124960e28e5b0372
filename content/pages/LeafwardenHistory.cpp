// The URL history of the player view: each completed package page is added under its
// package's and page's titles, and a choice from the list navigates back to it.
#include "content/pages/CLeafwardenOb.h"

#include "content/library/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/navigation/BstrText.h"
#include "content/pages/TextCompare.h"
#include "platform/com/ComRuntime.h"

namespace pages {

namespace {

using navigation::OwnedBstr;

} // namespace

std::string CLeafwardenOb::BuildHistoryTitle() {
  OwnedBstr guid;
  OwnedBstr url;
  if (!m_navigationManager || m_navigationManager->GetCurrentPackageGUID(guid.Out()) != S_OK || guid.Text().empty())
    return {};
  m_navigationManager->GetLocationURL(url.Out());
  com::ComPtr<ICrateshelfAccess> library;
  com::ComPtr<ILibraryPackage> package;
  if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL)) || !library ||
      FAILED(library->GetLibraryPackage(guid.Get(), package.Put())) || !package)
    return {};
  INT count = 0;
  OwnedBstr packageTitle;
  if (FAILED(package->GetPageCount(&count))) return {};
  package->GetPackageTitle(packageTitle.Out());
  for (INT page = 0; page < count; ++page) {
    OwnedBstr title;
    OwnedBstr file;
    package->GetPageTitle(page, title.Out());
    package->GetPageFilename(page, file.Out());
    if (EqualsIgnoringCase("x-nerb://package." + guid.Text() + "/" + file.Text(), url.Text()))
      return HistoryTitle(packageTitle.Text(), title.Text());
  }
  return {};
}

void CLeafwardenOb::AddCurrentPageToHistory() {
  OwnedBstr url;
  if (!m_navigationManager) return;
  m_navigationManager->GetLocationURL(url.Out());
  const std::string title = BuildHistoryTitle();
  if (title.empty()) return;
  m_urlHistory.AddUrl(url.Text(), title);
  BOOL visible = FALSE;
  if (m_historyList && SUCCEEDED(m_historyList->IsVisible(&visible)) && visible) ShowHistoryList(true);
}

} // namespace pages
