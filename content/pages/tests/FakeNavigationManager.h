#pragma once
// A navigation manager for the manager's tests: a component list and component configurations
// from text, a current page and package, a command state and the print and navigation calls
// it was asked for. Everything else answers E_NOTIMPL.

#include "content/pages/ComponentInterfaces.h"
// (first: it settles which HWND is which)
#include "content/download/NerbDownload.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/IHtmlDocument.h"
#include "content/pathwarden/IPathwardenInstaller.h"
#include "content/schema/XmlDocument.h"
#include "controls/host/PageControlInterfaces.h"
#include "platform/com/ComObject.h"

#include <libxml/tree.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pages::testing {

/// A page whose every script answers `answer`, holding the page controls `controls`.
class FakeDocument final : public com::ComObject<IHtmlDocument, IPageControlList> {
 public:
  FakeDocument(std::string answer, std::vector<com::ComPtr<IUnknown>> controls)
      : m_answer(std::move(answer)), m_controls(std::move(controls)) {}
  HRESULT RunScript(BSTR, BSTR* result) override { return *result = navigation::NewBstr(m_answer), S_OK; }
  HRESULT GetURL(BSTR* url) override { return *url = nullptr, S_OK; }
  HRESULT GetControlCount(LONG* count) override { return *count = static_cast<LONG>(m_controls.size()), S_OK; }
  HRESULT GetControl(LONG index, IUnknown** control) override {
    if (index < 0 || static_cast<std::size_t>(index) >= m_controls.size()) return E_INVALIDARG;
    *control = m_controls[static_cast<std::size_t>(index)].Get();
    (*control)->AddRef();
    return S_OK;
  }

 private:
  std::string m_answer;
  std::vector<com::ComPtr<IUnknown>> m_controls;
};

class FakeNavigationManager final : public com::ComObject<IPathwarden, IPathwardenInstaller> {
 public:
  /// The data sink the navigation manager answers for downloaded data; none: it has none.
  com::ComPtr<INerbDownloadData> dataSink;
  /// Runs inside InstallPackage (a test looks at the progress here); its result is the call's.
  std::function<HRESULT(const std::string& folder)> onInstall;
  std::vector<std::string> installs;  ///< InstallPackage calls

  HRESULT InstallPackage(BSTR folder) override {
    installs.push_back(navigation::BstrText(folder));
    return onInstall ? onInstall(installs.back()) : S_OK;
  }
  HRESULT InstallPackageConfiguration(BSTR, IStream*) override { return E_NOTIMPL; }
  HRESULT RemovePackage(BSTR guid) override { return Log("RemovePackage " + navigation::BstrText(guid)); }
  /// InstallPackageIfValid calls: the package file and GUID; each is valid.
  std::vector<std::string> validated;
  HRESULT InstallPackageIfValid(BSTR path, BSTR guid, BOOL* ok) override {
    validated.push_back(navigation::BstrText(path) + " " + navigation::BstrText(guid));
    return *ok = TRUE, S_OK;
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == INerbDownloadData::kIid && dataSink) return dataSink->QueryInterface(iid, object);
    return ComObject::QueryInterface(iid, object);
  }
  std::vector<std::string> calls;
  int commandState = 0;
  std::string locationUrl;
  std::string packageGuid;  ///< empty: the current page is no package page
  std::string packageCode;
  std::string packageTitle;
  bool publicDomain = false;
  bool updateNeeded = true;
  std::vector<std::string> askedConfigurations;
  std::vector<int> viewStates;  ///< SetViewState calls
  std::vector<std::pair<std::string, bool>> installed;  ///< installed package codes, purchased or not
  /// The META elements of the page shown, as the page scan's script answers them; empty: no page.
  std::string pageMetas;
  /// The controls of the page shown.
  std::vector<com::ComPtr<IUnknown>> pageControls;
  /// When set, the document of the page shown (in place of one answering `pageMetas`).
  com::ComPtr<IUnknown> htmlDocument;

  /// The component list's document (its root the Nerb:ComponentList).
  void SetComponentList(const std::string& xml) { m_list = schema::XmlDocument::Parse(xml, "components.xml"); }
  /// The configuration document of component `guid` (no braces).
  void SetConfiguration(const std::string& guid, const std::string& xml) {
    m_configurations[guid] = schema::XmlDocument::Parse(xml, guid + ".xml");
  }

  HRESULT Navigate(BSTR url) override { return Log("Navigate " + navigation::BstrText(url)); }
  HRESULT GetLocationURL(BSTR* url) override { return *url = navigation::NewBstr(locationUrl), S_OK; }
  HRESULT GetCurrentPackageGUID(BSTR* guid) override { return Text(packageGuid, guid); }
  HRESULT IsCurrentPackagePD(BOOL* isPD) override { return *isPD = publicDomain ? TRUE : FALSE, S_OK; }
  HRESULT GetCurrentPackageID(BSTR* id) override { return Text(packageCode, id); }
  HRESULT GetHtmlDocument(IUnknown** document) override {
    if (htmlDocument) return htmlDocument->QueryInterface(IUnknown::kIid, reinterpret_cast<void**>(document));
    if (pageMetas.empty()) return S_FALSE;
    *document = static_cast<IHtmlDocument*>(com::MakeObject<FakeDocument>(pageMetas, pageControls).Detach());
    return S_OK;
  }
  HRESULT CreateView(WidgetHWND, WidgetHWND*) override { return S_FALSE; }
  HRESULT DestroyView() override { return Log("DestroyView"); }
  HRESULT GetCommandState(int* flags) override { return *flags = commandState, S_OK; }
  HRESULT ExecCommand(int command, BSTR) override { return Log("ExecCommand " + std::to_string(command)); }
  HRESULT GetDurireBaseURL(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetCustomerGUID(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetComponentList(schema::IXmlNode** list) override {
    if (!m_list) return S_FALSE;
    *list = schema::MakeXmlNode(m_list, xmlDocGetRootElement(m_list->Get())).Detach();
    return S_OK;
  }
  HRESULT GetComponentConfiguration(BSTR guid, schema::IXmlNode** configuration) override {
    const std::string text = navigation::BstrText(guid);
    askedConfigurations.push_back(text);
    const auto found = m_configurations.find(text);
    if (found == m_configurations.end()) return E_FAIL;
    *configuration = schema::MakeXmlNode(found->second, xmlDocGetRootElement(found->second->Get())).Detach();
    return S_OK;
  }
  HRESULT PrintPage() override { return Log("PrintPage"); }
  HRESULT PrintPreviewPage() override { return Log("PrintPreviewPage"); }
  HRESULT PrintPackage(IUnknown*) override { return Log("PrintPackage"); }
  HRESULT PrintSetup() override { return Log("PrintSetup"); }
  HRESULT GetBusy(BOOL*) override { return E_NOTIMPL; }
  HRESULT GetInstalledPackageAt(int index, BSTR* code, BOOL* purchased) override {
    if (index < 0 || index >= static_cast<int>(installed.size())) return S_FALSE;
    *code = navigation::NewBstr(installed[static_cast<std::size_t>(index)].first);
    *purchased = installed[static_cast<std::size_t>(index)].second ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT GetServerConfigurationStamps(BSTR*, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetStyleSheetTimes(BSTR*, BSTR*) override { return E_NOTIMPL; }
  HRESULT DeletePackageConfigurations() override { return Log("DeletePackageConfigurations"); }
  HRESULT SetViewState(int state) override { return viewStates.push_back(state), S_OK; }
  HRESULT RequestDownload(BSTR) override { return E_NOTIMPL; }
  HRESULT SetDownloadManager(IUnknown*) override { return S_OK; }
  HRESULT GetPackageTitleFromCode(BSTR, BSTR* title) override { return *title = navigation::NewBstr(packageTitle), S_OK; }
  HRESULT EnsurePackageMedia(BSTR) override { return E_NOTIMPL; }
  HRESULT IsPackageUpdateNeeded(BSTR, BSTR, BOOL* needed) override { return *needed = updateNeeded ? TRUE : FALSE, S_OK; }
  HRESULT FireEvent(int) override { return E_NOTIMPL; }
  HRESULT GetNextPageURL(BSTR, BSTR*) override { return E_NOTIMPL; }

 private:
  HRESULT Log(std::string call) { return calls.push_back(std::move(call)), S_OK; }
  static HRESULT Text(const std::string& text, BSTR* out) {
    if (text.empty()) return *out = nullptr, S_FALSE;
    return *out = navigation::NewBstr(text), S_OK;
  }

  schema::XmlDocumentPtr m_list;
  std::map<std::string, schema::XmlDocumentPtr> m_configurations;
};

} // namespace pages::testing
