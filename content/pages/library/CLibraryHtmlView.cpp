/*
 * Delays loading the library page until its tab shows. Navigate either loads at once or parks the
 * address in m_pendingUrl, which the next show event takes and loads, unless another navigation
 * starts first and clears it. The page's script reaches the view through the channel object
 * "library", and a refresh event leaves flags in the named values before the base class handles
 * it.
 */
#include "content/pages/library/CLibraryHtmlView.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/pages/CLeafwardenOb.h"
#include "content/pages/library/LibraryExternal.h"
#include "content/pages/library/LibraryViewQueries.h"
#include "content/pages/library/ServerProbes.h"
#include "content/pages/tabs/CTabbedWindow.h"
#include "content/pages/tabs/TabEvents.h"
#include "content/pages/tabs/TabLibraryWatch.h"
#include "platform/com/ComRuntime.h"

#include <QShowEvent>

#include <utility>

namespace pages {

namespace {

/// Catalogue merged (1), package installed (2), package purchased (4) and 16, a kind the
/// library does not report yet; a package played (8) changes nothing the page shows.
constexpr long kLibraryChanges = 23;

// Null when the class cannot be created; AuthorizeSearch then refuses through HasLibrary.
com::ComPtr<ICrateshelfAccess> CreateLibrary() {
  com::ComPtr<ICrateshelfAccess> library;
  if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL))) return nullptr;
  return library;
}

} // namespace

CLibraryHtmlView::CLibraryHtmlView(CTabbedWindow& owner, QWidget* parent)
    : CTabHtmlView(owner, parent, LibraryExternal::MethodNames()),
      m_queries(std::make_unique<LibraryViewQueries>(
          CreateLibrary(), PackageDetailSources{nullptr, &UrlAnswersOk, &CLeafwardenOb::LocalizeText, &AskPackagePrice})) {
  Channel().registerObject("library", new LibraryExternal(*this));
  // The watch is the last member declared, so it is destroyed first, while m_queries still exists.
  m_libraryWatch = std::make_unique<TabLibraryWatch>(*this, kLibraryChanges);
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
CLibraryHtmlView::~CLibraryHtmlView() = default;

void CLibraryHtmlView::Navigate(const std::string& url, bool) {
  setWindowTitle(QString::fromStdString("CLibraryHtmlView(" + url + ")"));
  // A view that is already shown gets no further show event to load it.
  if (isVisible()) {
    // An address parked earlier would otherwise replace this one at the next show event.
    m_pendingUrl.clear();
    CTabHtmlView::Navigate(url, false);
    return;
  }
  m_pendingUrl = url;
}

bool CLibraryHtmlView::OnBeforeNavigate(const QUrl& url) {
  // Cleared even if the base class then turns the navigation down.
  m_pendingUrl.clear();
  return CTabHtmlView::OnBeforeNavigate(url);
}

void CLibraryHtmlView::showEvent(QShowEvent* event) {
  if (!m_pendingUrl.empty()) {
    // Emptied before navigating, so showing the tab again does not load the page a second time.
    const std::string url = std::exchange(m_pendingUrl, std::string());
    CTabHtmlView::Navigate(url, false);
  }
  CTabHtmlView::showEvent(event);
}

bool CLibraryHtmlView::event(QEvent* event) {
  // The type is checked first, since only a TabEvent may be cast to read its message.
  if (event->type() == TabEvent::Type() && static_cast<TabEvent*>(event)->message == kWmTabRefresh) {
    NamedValues()["refresh_full_content"] = "true";
    NamedValues()["refresh_my_content"] = "true";
  }
  return CTabHtmlView::event(event);
}

bool CLibraryHtmlView::AuthorizeSearch() {
  // Without a library the refusal is silent; only an update in progress brings up the message.
  if (!m_queries->HasLibrary()) return false;
  if (!m_queries->IsLibraryUpdating()) return true;
  Owner().ShowMessage(this, "Searching is not possible while processing library updates. Please try again later.",
                      "Tunelark");
  return false;
}

std::string CLibraryHtmlView::CatalogUpdateStatusText() { return Owner().GetCatalogUpdateStatusText(); }

} // namespace pages
