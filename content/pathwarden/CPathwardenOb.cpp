#include "content/pathwarden/CPathwardenOb.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/ContentUrl.h"
#include "content/pathwarden/print/LookUpDisplayText.h"
#include "platform/com/ComRuntime.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/ModulePath.h"

#include <filesystem>
#include <utility>

namespace pathwarden {
namespace {

constexpr char kDownloadPrefix[] = "download://";

com::ComPtr<ICrateshelfAccess> CreateSystemLibrary() {
  com::ComPtr<ICrateshelfAccess> library;
  if (FAILED(com::CreateInstance(kCrateshelfClassId, library, CLSCTX_ALL))) library = nullptr;
  return library;
}

com::ComPtr<IPackageStore> CreateSystemStore() {
  com::ComPtr<IPackageStore> store;
  if (FAILED(com::CreateInstance(store::kClsidSecurityOb, store, CLSCTX_ALL))) store = nullptr;
  return store;
}

} // namespace

PathwardenServices PathwardenServices::System() {
  PathwardenServices services;
  services.access = std::make_unique<navigation::CPackageAccess>();
  services.catalog = navigation::CPackageCatalogModel::CreateCatalogStore();
  services.store = CreateSystemStore();
  services.newLibrary = &CreateSystemLibrary;
  services.moduleFolder = std::filesystem::path(sys::ModulePathOf(kDownloadPrefix)).parent_path().string();
  return services;
}

CPathwardenOb::CPathwardenOb() : CPathwardenOb(PathwardenServices::System()) {}

CPathwardenOb::CPathwardenOb(PathwardenServices services)
    : m_access(std::move(services.access)),
      m_store(std::move(services.store)),
      m_catalogProxy(com::ComPtr<IListreader>(m_access->CatalogStore())),
      m_newLibrary(std::move(services.newLibrary)),
      m_catalogModel(std::move(services.catalog)),
      m_navigation(m_events, *m_access, m_parser),
      m_dispatcher(*this, m_events, *m_access, m_parser,
                   services.shell ? *services.shell : static_cast<ShellOpener&>(*this),
                   std::move(services.moduleFolder)),
      m_createView(std::move(services.createView)),
      m_schemes(std::move(services.schemes)),
      m_askForMedia(std::move(services.askForMedia)),
      m_postToOwnerThread(std::move(services.postToOwnerThread)) {
  m_access->SetPackageStore(m_store.Get());
  m_catalogModel.SetPackageStore(m_store.Get());
  m_parser.SetPackageAccess(m_access.get());
  m_treeSource.SetPackageAccess(m_access.get());
  m_catalogModel.SetPackageAccess(m_access.get());
  if (services.makePrinter) m_printer = services.makePrinter(*m_access);
  PlaceholderServices placeholders;
  placeholders.newLibrary = m_newLibrary;
  placeholders.fireEvent = [this](int code) { FireEventOnOwnerThread(code); };
  m_placeholders.CreateHandlers(this, placeholders);
}

void CPathwardenOb::FireEventOnOwnerThread(int code) {
  auto fire = [this, alive = m_alive, code] {
    if (alive->load()) FireEvent(code);
  };
  if (m_postToOwnerThread) {
    m_postToOwnerThread(std::move(fire));
  } else {
    fire();
  }
}

CPathwardenOb::~CPathwardenOb() {
  m_alive->store(false);
  // A host that lets go of the object without DestroyView leaves the view with its parent:
  // it must not report to the object any more.
  if (BrowserView* view = m_navigation.View()) view->Disconnect();
  // Nor may the engine's page requests, which may still come while the program ends, reach
  // the package access and parser that go with this object.
  if (std::exchange(m_schemesRegistered, false)) m_schemes->Unregister();
  m_catalogModel.DeletePendingFiles();
  if (com::ComPtr<ICrateshelfAccess> library = NewLibrary()) library->Cleanup();
}

// ---- Navigation ------------------------------------------------------------------------------

HRESULT CPathwardenOb::Navigate(BSTR url) { return m_navigation.Navigate(navigation::BstrText(url)); }

HRESULT CPathwardenOb::GetLocationURL(BSTR* url) {
  if (!url) return E_POINTER;
  BrowserView* view = m_navigation.View();
  if (!view) return S_FALSE;
  *url = navigation::NewBstr(view->LocationURL());
  return S_OK;
}

HRESULT CPathwardenOb::GetHtmlDocument(IUnknown** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  BrowserView* view = m_navigation.View();
  if (!view) return S_FALSE;
  com::ComPtr<IHtmlDocument> page = view->HtmlDocument();
  if (!page) return E_FAIL;
  *document = page.Detach();
  return S_OK;
}

HRESULT CPathwardenOb::CreateView(HWND parent, HWND* viewWindow) {
  if (m_schemes) m_schemesRegistered = m_schemes->Register({m_store.Get(), m_access.get(), &m_parser});
  if (m_navigation.View() || !m_createView) return S_FALSE;
  HWND window = nullptr;
  BrowserView* view = m_createView(parent, *this, &window);
  if (!view) return S_FALSE;
  if (viewWindow) *viewWindow = window;
  m_viewWindow = window;
  m_navigation.SetView(view);
  view->Navigate(m_navigation.HomePageUrl());
  return S_OK;
}

HRESULT CPathwardenOb::DestroyView() {
  if (BrowserView* view = m_navigation.View()) view->Disconnect();
  m_navigation.SetView(nullptr);
  m_viewWindow = nullptr;
  if (std::exchange(m_schemesRegistered, false)) m_schemes->Unregister();
  m_store = nullptr;
  m_access->SetPackageStore(nullptr);
  m_catalogModel.SetPackageStore(nullptr);
  return S_OK;
}

HRESULT CPathwardenOb::GetCommandState(int* flags) {
  if (!flags) return E_POINTER;
  return m_navigation.GetCommandState(flags);
}

HRESULT CPathwardenOb::ExecCommand(int command, BSTR argument) {
  return m_navigation.ExecCommand(command, navigation::BstrText(argument));
}

HRESULT CPathwardenOb::GetBusy(BOOL* busy) {
  if (!busy) return E_POINTER;
  BrowserView* view = m_navigation.View();
  if (!view) return E_FAIL;
  *busy = view->IsBusy() ? TRUE : FALSE;
  return S_OK;
}

HRESULT CPathwardenOb::SetViewState(int state) {
  m_navigation.SetViewState(state);
  return S_OK;
}

HRESULT CPathwardenOb::RequestDownload(BSTR packageGUID) { return RequestDownload(navigation::BstrText(packageGUID)); }

HRESULT CPathwardenOb::FireEvent(int code) { return m_events.FireNavEvent(code); }

HRESULT CPathwardenOb::GetNextPageURL(BSTR url, BSTR* next) {
  if (!next) return E_POINTER;
  std::string page;
  const HRESULT hr = m_dispatcher.GetNextPageURL(navigation::BstrText(url), page);
  if (SUCCEEDED(hr)) *next = navigation::NewBstr(page);
  return hr;
}

// ---- Printing --------------------------------------------------------------------------------

HRESULT CPathwardenOb::ReportPrintResult(HRESULT result) {
  constexpr UINT kPrintingFailedId = 12;
  if (result == S_OK || result == S_FALSE) return result;
  sys::MessageBox(kPrintingFailedId, LookUpDisplayText("Printing failed. "), LookUpDisplayText("Error"), sys::MB_OK);
  return result;
}

HRESULT CPathwardenOb::PrintPage() {
  BrowserView* view = m_navigation.View();
  if (!view) return S_FALSE;
  return ReportPrintResult(m_printer ? m_printer->PrintPage(view->LocationURL(), m_viewWindow) : E_FAIL);
}

HRESULT CPathwardenOb::PrintPreviewPage() { return ReportPrintResult(m_printer ? m_printer->PrintPreview() : E_FAIL); }

HRESULT CPathwardenOb::PrintPackage(IUnknown*) {
  const std::string guid = CurrentPackageGuid();
  if (guid.empty()) return E_FAIL;
  return ReportPrintResult(m_printer ? m_printer->PrintPackage(guid, m_viewWindow) : E_FAIL);
}

HRESULT CPathwardenOb::PrintSetup() {
  if (CurrentPackageGuid().empty()) return E_FAIL;
  return ReportPrintResult(m_printer ? m_printer->PrintSetup(m_viewWindow) : E_FAIL);
}

// ---- View callbacks --------------------------------------------------------------------------

void CPathwardenOb::OnBeforeNavigate(const std::string& url, BOOL* cancel, bool fromStartPage) {
  m_dispatcher.OnBeforeNavigate(url, cancel, fromStartPage);
}

void CPathwardenOb::OnNavigateComplete(const std::string& url) { m_navigation.OnNavigateComplete(url); }

void CPathwardenOb::OnProgressChange(LONG progress, LONG progressMax) {
  m_events.FireProgressChange(progress, progressMax);
}

void CPathwardenOb::OnTogglePackageDetails() { m_events.FireNavEvent(kNavEventTogglePackageDetails); }

// ---- Dispatch host ---------------------------------------------------------------------------

void CPathwardenOb::NavigateView(const std::string& url) {
  if (BrowserView* view = m_navigation.View()) view->Navigate(url);
}

void CPathwardenOb::ShowPageMissing() {
  NavigateView("res://" + sys::ModulePathOf(kDownloadPrefix) + "/PageMissing.html");
}

HRESULT CPathwardenOb::RequestDownload(const std::string& packageGuid) {
  std::string packageId;
  m_access->GetPackageIDFromGuid(packageGuid, packageId);
  BOOL cancel = FALSE;
  return m_events.FireBeforeNavigate(kDownloadPrefix + packageId, &cancel);
}

ICrateshelfAccess* CPathwardenOb::Library() {
  if (!m_library) m_library = NewLibrary();
  return m_library.Get();
}

com::ComPtr<ICrateshelfAccess> CPathwardenOb::NewLibrary() {
  return m_newLibrary ? m_newLibrary() : com::ComPtr<ICrateshelfAccess>();
}

std::string CPathwardenOb::CurrentPackageGuid() {
  ContentUrlParts parts;
  if (ParseNerbURL(m_navigation.CurrentURL(), parts, m_access.get()) != S_OK) return {};
  return parts.packageGuid;
}

} // namespace pathwarden
