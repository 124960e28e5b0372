// The scans of loaded pages: the player's page's controls that print and its META elements
// that ask for a programmatic action or for the download of a package, and the META elements
// of the library and website pages, which also report the customer's log-on state. The page's
// elements are read by one script whose answer is JSON; no page text reaches a script.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pathwarden/IHtmlDocument.h"
#include "content/pages/PageRequests.h"
#include "content/pages/TextCompare.h"
#include "content/pages/WindowWidgets.h"
#include "shared/settings/Settings.h"

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr char kLoggedOn[] = "customerLoggedOn:";

} // namespace

void CLeafwardenOb::CollectPrintingControls(IUnknown* document) {
  m_pageControls.clear();
  com::ComPtr<IPageControlList> controls;
  LONG count = 0;
  if (FAILED(document->QueryInterface(IPageControlList::kIid, controls.PutVoid())) ||
      FAILED(controls->GetControlCount(&count)))
    return;
  for (LONG i = 0; i < count; ++i) {
    com::ComPtr<IUnknown> control;
    com::ComPtr<IPageControlPrint> printing;
    if (SUCCEEDED(controls->GetControl(i, control.Put())) && control &&
        SUCCEEDED(control->QueryInterface(IPageControlPrint::kIid, printing.PutVoid())))
      m_pageControls.push_back(std::move(printing));
  }
}

void CLeafwardenOb::ScanPage() {
  com::ComPtr<IUnknown> documentObject;
  com::ComPtr<IHtmlDocument> document;
  if (!m_navigationManager || m_navigationManager->GetHtmlDocument(documentObject.Put()) != S_OK || !documentObject ||
      FAILED(documentObject->QueryInterface(IHtmlDocument::kIid, document.PutVoid())))
    return;
  CollectPrintingControls(documentObject.Get());
  OwnedBstr answer;
  if (FAILED(document->RunScript(OwnedBstr(kPageRequestScript).Get(), answer.Out()))) return;
  for (const PageRequest& request : ReadPageRequests(answer.Text()))
    if (request.kind != PageRequest::Kind::ServerSideStatus) RunPageRequest(request);
}

void CLeafwardenOb::RunPageRequest(const PageRequest& request) {
  switch (request.kind) {
    case PageRequest::Kind::ProgrammaticAction:
      RunDownloadAction(request.content);
      return;
    case PageRequest::Kind::ServerSideStatus:
      if (request.content.starts_with(kLoggedOn))
        SetCustomerLogonState(true, request.content.substr(std::string_view(kLoggedOn).size()));
      else if (EqualsIgnoringCase(request.content, "customerLoggedOff"))
        SetCustomerLogonState(false, std::nullopt);
      return;
    case PageRequest::Kind::GetPackage:
      break;
  }
  if (request.modificationTime && m_navigationManager) {
    BOOL needed = TRUE;
    m_navigationManager->IsPackageUpdateNeeded(OwnedBstr(request.content).Get(),
                                               OwnedBstr(*request.modificationTime).Get(), &needed);
    if (!needed && m_services.askYesNo &&
        !m_services.askYesNo(MainFrameWidget(m_mainWindow.Get()),
                             LocalizeText("This title is already installed, are you sure you want to download it again?"),
                             LocalizeText("Title Already Installed")))
      return;
  }
  DownloadTitleNamed(request.content, request.title);
}

void CLeafwardenOb::OnPageDocumentComplete(const std::string& pageRequests) {
  for (const PageRequest& request : ReadPageRequests(pageRequests)) RunPageRequest(request);
  // Background downloads are completed once the catalogue has been updated at least once.
  if (!m_downloadManager || settings::ReadSettingText(L"Installation", L"CatalogUpdated", "").empty()) return;
  if (m_navigationManager) m_navigationManager->SetViewState(0);
  m_downloadManager->ProcessCompletedAsyncJob(GUID_NULL, nullptr);
  if (m_navigationManager) m_navigationManager->SetViewState(1);
}

} // namespace pages
