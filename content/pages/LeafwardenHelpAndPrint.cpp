// The program actions that print, show the About text, open the help pages and report a
// problem; the server addresses of the catalogue; the seams of the download side.
#include "content/pages/CLeafwardenOb.h"

#include "content/library/CListreaderProxy.h"
#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navigation/BstrText.h"
#include "content/pages/HelpPages.h"
#include "content/web/WebClient.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "platform/crash/CCrashHandler.h"

#include <QDesktopServices>
#include <QUrl>

namespace pages {

namespace {

using navigation::OwnedBstr;

/// Command-state bits of the navigation manager.
constexpr int kCanPrintPage = 0x200;
constexpr int kCanPreview = 0x400;
constexpr int kCanPrintPackage = 0x800;

constexpr char kHelpPage[] = "/help/Zolm.html";
constexpr char kNavigatorHelp[] = "\\zolmnavigator.chm";
constexpr char kBrowserHelp[] = "\\zolmbrowser.chm";

} // namespace

void CLeafwardenOb::OnPrint() {
  if (!m_navigationManager) return;
  int state = 0;
  m_navigationManager->GetCommandState(&state);
  if (state & kCanPrintPage)
    m_navigationManager->PrintPage();
  else if (state & kCanPrintPackage)
    m_navigationManager->PrintPackage(nullptr);
  else
    PrintThroughPageControls();
}

void CLeafwardenOb::PrintThroughPageControls() {
  // A copy: a control's print may run the event loop, in which a navigation empties the list.
  const std::vector<com::ComPtr<IPageControlPrint>> controls = m_pageControls;
  for (const com::ComPtr<IPageControlPrint>& control : controls) {
    VARIANT_BOOL enabled = VARIANT_FALSE;
    if (FAILED(control->QueryCommand(IPageControlPrint::kPrintCommand, &enabled))) return;
    LONG result = 0;
    control->RunCommand(IPageControlPrint::kPrintCommand, &result);
  }
}

void CLeafwardenOb::PrintPreview() {
  int state = 0;
  if (m_navigationManager && SUCCEEDED(m_navigationManager->GetCommandState(&state)) && (state & kCanPreview))
    m_navigationManager->PrintPreviewPage();
}

void CLeafwardenOb::PrintSetup() {
  if (m_navigationManager) m_navigationManager->PrintSetup();
}

void CLeafwardenOb::ShowAbout() {
  if (!m_windowManager) return;
  std::string text = "\r\nCurrent URL: ";
  if (m_navigationManager) {
    OwnedBstr url;
    m_navigationManager->GetLocationURL(url.Out());
    text += url.Text();
    OwnedBstr guid;
    if (m_navigationManager->GetCurrentPackageGUID(guid.Out()) == S_OK) {
      text += "\r\nCurrent Package GUID: " + guid.Text();
      OwnedBstr code;
      if (m_navigationManager->GetCurrentPackageID(code.Out()) == S_OK && code.Get()) {
        OwnedBstr title;
        m_navigationManager->GetPackageTitleFromCode(code.Get(), title.Out());
        text += "\r\nPackage Code: " + code.Text() + "\r\nTitle: " + title.Text();
      }
      BOOL publicDomain = FALSE;
      if (SUCCEEDED(m_navigationManager->IsCurrentPackagePD(&publicDomain)) && publicDomain == TRUE)
        text += "\r\nPublic Domain";
    }
  }
  text += "\r\nCatalog size: " + std::to_string(library::CListreaderProxy().PackageCount());
  m_windowManager->ShowAboutBox(OwnedBstr(text).Get());
}

std::string CLeafwardenOb::GetServerURL(const std::string& name) const {
  // The catalogue's server addresses; the download side's own data joins them later.
  com::ComPtr<ICrateshelfAccess> library;
  OwnedBstr url;
  if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL)) || !library ||
      FAILED(library->GetServerURL(OwnedBstr(name).Get(), url.Out())))
    return {};
  return url.Text();
}

std::string CLeafwardenOb::LocalHelpBaseURL() const {
  return QUrl::fromLocalFile(QString::fromStdString(m_services.moduleFolder + kHelpPage)).toString().toStdString();
}

void CLeafwardenOb::OpenInSystemBrowser(const std::string& url) {
  // Server addresses come from downloaded data: the browser gets web pages, and files only
  // below our own help page.
  const QUrl target(QString::fromStdString(url));
  if (target.scheme() == "http" || target.scheme() == "https" || url.starts_with(LocalHelpBaseURL()))
    QDesktopServices::openUrl(target);
}

void CLeafwardenOb::OpenHelp() {
  if (const std::string url = GetHelpBaseURL(); !url.empty()) OpenInSystemBrowser(url);
}

std::string CLeafwardenOb::OnlineHelpURL() const {
  if (!web::IsInternetOnline() || !m_navigationManager) return {};
  return GetServerURL("OnlineHelp");
}

std::string CLeafwardenOb::GetHelpBaseURL() const {
  // Without a help server (none set, or no connection) the local pages serve.
  if (std::string online = OnlineHelpURL(); !online.empty()) return online;
  if (!m_mainWindow) return {};
  return LocalHelpBaseURL();
}

void CLeafwardenOb::OpenHelpFile(const std::string& helpFile) {
  if (!m_mainWindow) return;
  if (const auto page = HelpFilePage(m_services.moduleFolder + "/help", helpFile))
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(*page)));
}

void CLeafwardenOb::OpenNavigatorHelp() { OpenHelpFile(LocalizeText(kNavigatorHelp)); }

void CLeafwardenOb::OpenBrowserHelp() { OpenHelpFile(LocalizeText(kBrowserHelp)); }

void CLeafwardenOb::ReportProblem() {
  // The reporting program is started by the crash handler, when it is armed.
  crash::ReportProblemWithoutDump();
}

} // namespace pages
