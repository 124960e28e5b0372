/*
 * Works the purchase prompt and the information panel inside the package page on show, looking
 * their elements up by id in the navigation manager's current document. A toggle places the
 * prompt, then flips the panel, refilling it from the package library when it opens, and last
 * updates the trigger's caption. Elements are looked up afresh for each call, and a missing one is
 * passed over without an error.
 */
#include "content/pages/library/CPagePanelContext.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/navigation/BstrText.h"
#include "content/pages/TextReplace.h"
#include "shared/markup/HtmlEscape.h"
#include "platform/com/ComRuntime.h"

#include <utility>

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr char kPurchasePromptId[] = "PurchaseNag3D008878";
constexpr char kPanelId[] = "PackageInfo3D008878";
constexpr char kTriggerId[] = "PackageInfoShowHideTrigger3D008878";

} // namespace

CPagePanelContext::CPagePanelContext(com::ComPtr<IPathwarden> navigation, com::ComPtr<INerbDownloadData> downloadData,
                                     PackageDetailSources details)
    : m_navigation(std::move(navigation)), m_downloadData(std::move(downloadData)), m_details(std::move(details)) {}

std::optional<PageElement> CPagePanelContext::GetPageElement(const std::string& id) const {
  com::ComPtr<IUnknown> object;
  com::ComPtr<IHtmlDocument> document;
  // Compared with S_OK rather than tested by SUCCEEDED, so a success code such as S_FALSE also
  // counts as having no document.
  if (!m_navigation || m_navigation->GetHtmlDocument(object.Put()) != S_OK || !object ||
      FAILED(object->QueryInterface(IHtmlDocument::kIid, document.PutVoid())) || !document)
    return std::nullopt;
  return PageElement::Find(*document, id);
}

bool CPagePanelContext::PlacePurchasePrompt() {
  std::optional<PageElement> prompt = GetPageElement(kPurchasePromptId);
  if (!prompt) return false;
  std::string html = LoadHtmlResource("PurchaseNag.html");
  if (html.empty()) return false;
  BOOL publicDomain = FALSE;
  // m_navigation needs no check here, as a found prompt implies it is set. A failed query counts
  // as not public domain, so the prompt still shows.
  if (SUCCEEDED(m_navigation->IsCurrentPackagePD(&publicDomain)) && publicDomain) return false;
  OwnedBstr url;
  if (m_downloadData && SUCCEEDED(m_downloadData->GetServerURL(L"AddToCart", url.Out())) && !url.Text().empty()) {
    OwnedBstr id;
    // The id is appended directly to the server's address, and the joined text is escaped because
    // it lands in markup: an "&" becomes "&amp;".
    if (SUCCEEDED(m_navigation->GetCurrentPackageID(id.Out())) && !id.Text().empty())
      ReplaceAll(html, "?packageURL", markup::EscapeHtml(url.Text() + id.Text()));
  }
  prompt->SetHtmlVisible(html);
  return true;
}

void CPagePanelContext::TogglePackageInfoPanel() {
  // Only a package's pages have a prompt and a panel: other pages are not asked about their
  // elements at all (each question waits for the page).
  OwnedBstr guid;
  if (!m_navigation || m_navigation->GetCurrentPackageGUID(guid.Out()) != S_OK || guid.Text().empty()) return;
  // Done before the panel is sought, so a page without a panel still gets its prompt.
  const bool promptPlaced = PlacePurchasePrompt();
  std::optional<PageElement> panel = GetPageElement(kPanelId);
  if (!panel) return;
  com::ComPtr<ICrateshelfAccess> library;
  com::ComPtr<ILibraryPackage> package;
  if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL)) || !library ||
      FAILED(library->GetLibraryPackage(guid.Get(), package.Put())) || !package)
    return;

  // The page itself holds the state. Any value but "none", an empty one included, counts as shown,
  // and it is read before the style changes because the caption depends on it too.
  const bool wasHidden = panel->Style("display") == "none";
  if (wasHidden) {
    if (std::string html = LoadHtmlResource("PackageInfo.html"); !html.empty()) {
      // A copy takes the raw library pointer, which is valid only during this call, so m_details
      // never holds it.
      PackageDetailSources sources = m_details;
      sources.library = library.Get();
      FillPackageDetails(*package, sources, html);
      FillPrintRights(*package, sources, std::string(), html);
      panel->SetInnerHtml(html);
    }
    panel->SetStyle("display", "");
  } else {
    panel->SetStyle("display", "none");
  }

  if (std::optional<PageElement> trigger = GetPageElement(kTriggerId)) {
    // Captions name the next action: a panel that was hidden is now open and offers "<< Hide
    // Info".
    trigger->SetInnerHtml(wasHidden ? "<< Hide Info" : "Show Info...");
    if (!promptPlaced) trigger->SetStyle("float", "");
  }
}

} // namespace pages
