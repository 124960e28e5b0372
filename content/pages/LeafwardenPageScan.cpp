// The scan of the player's page after it has loaded: its page controls that print, and META
// elements that ask for a programmatic action or for the download of a package. The page's
// elements are read by one script whose answer is JSON; no page text reaches a script.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/navigation/IHtmlDocument.h"
#include "content/pages/PageRequests.h"
#include "content/pages/WindowWidgets.h"

namespace pages {

namespace {

using navigation::OwnedBstr;

/// Every META element of the page, in document order: its name, content and
/// ModificationTime attribute (null without one).
constexpr char kMetaScript[] = R"((function () {
  var metas = document.getElementsByTagName('meta'), found = [];
  for (var i = 0; i < metas.length; ++i) {
    var m = metas[i];
    found.push({ name: m.getAttribute('name') || '', content: m.getAttribute('content') || '',
                 time: m.getAttribute('ModificationTime') });
  }
  return JSON.stringify(found);
})())";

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
  if (FAILED(document->RunScript(OwnedBstr(kMetaScript).Get(), answer.Out()))) return;
  for (const PageRequest& request : ReadPageRequests(answer.Text())) {
    if (request.kind == PageRequest::Kind::ProgrammaticAction) {
      RunDownloadAction(request.content);
      continue;
    }
    if (request.modificationTime) {
      BOOL needed = TRUE;
      m_navigationManager->IsPackageUpdateNeeded(OwnedBstr(request.content).Get(),
                                                 OwnedBstr(*request.modificationTime).Get(), &needed);
      if (!needed && m_services.askYesNo &&
          !m_services.askYesNo(MainFrameWidget(m_mainWindow.Get()),
                               LocalizeText("This title is already installed, are you sure you want to download it again?"),
                               LocalizeText("Title Already Installed")))
        continue;
    }
    DownloadTitle(request.content);
  }
}

} // namespace pages
