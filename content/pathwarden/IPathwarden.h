#pragma once
// The navigation manager's main interface: navigation of its HTML view, page stepping,
// command states and commands, and questions about the installed packages. [UI thread]

#include "content/schema/IXmlNode.h"
#include "platform/com/Bstr.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/Unknown.h"

/// Class of the navigation manager object, ProgID "Pathwarden.PathwardenOb".
inline constexpr CLSID kClsidPathwardenOb = com::GuidLiteral("{CE6854CA-C367-4F01-9EEA-E3E3FA3FB8D0}");

struct IPathwarden : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0119B78D-45D4-4F43-98B5-36B5A73F48F9}");

  /// Asks the sinks and navigates the view (a view not ready parks the URL); S_FALSE without a view.
  virtual HRESULT Navigate(BSTR url) = 0;
  /// The view's address; S_FALSE without a view.
  virtual HRESULT GetLocationURL(BSTR* url) = 0;
  /// The GUID of the current package page; S_FALSE when the current page is none.
  virtual HRESULT GetCurrentPackageGUID(BSTR* guid) = 0;
  /// Whether the current package is public domain; E_FAIL without the package library.
  virtual HRESULT IsCurrentPackagePD(BOOL* isPD) = 0;
  /// The package identifier of the current package; S_FALSE when the current page is none.
  virtual HRESULT GetCurrentPackageID(BSTR* packageID) = 0;
  /// The page's IHtmlDocument; S_FALSE without a view, E_FAIL while the view shows no page.
  virtual HRESULT GetHtmlDocument(IUnknown** document) = 0;
  /// Creates the view inside `parent`; S_OK when one was created, S_FALSE otherwise.
  virtual HRESULT CreateView(HWND parent, HWND* viewWindow) = 0;
  /// Forgets the view and detaches the package store. S_OK.
  virtual HRESULT DestroyView() = 0;
  /// The command bits that apply now; S_FALSE (flags untouched) without a view.
  virtual HRESULT GetCommandState(int* flags) = 0;
  /// Runs a command; S_FALSE without a view (except 8192).
  virtual HRESULT ExecCommand(int command, BSTR argument) = 0;
  virtual HRESULT GetDurireBaseURL(BSTR* url) = 0;
  /// The package store's customer GUID (a null BSTR when it has none).
  virtual HRESULT GetCustomerGUID(BSTR* guid) = 0;
  virtual HRESULT GetComponentList(schema::IXmlNode** list) = 0;
  virtual HRESULT GetComponentConfiguration(BSTR componentGUID, schema::IXmlNode** configuration) = 0;
  virtual HRESULT PrintPage() = 0;
  virtual HRESULT PrintPreviewPage() = 0;
  virtual HRESULT PrintPackage(IUnknown* unused) = 0;
  virtual HRESULT PrintSetup() = 0;
  /// Whether the view is loading; E_FAIL without a view.
  virtual HRESULT GetBusy(BOOL* busy) = 0;
  virtual HRESULT GetInstalledPackageAt(int index, BSTR* packageCode, BOOL* purchased) = 0;
  virtual HRESULT GetServerConfigurationStamps(BSTR* modificationTime, BSTR* catalogueUpdateDate) = 0;
  virtual HRESULT GetStyleSheetTimes(BSTR* xslTime, BSTR* cssTime) = 0;
  virtual HRESULT DeletePackageConfigurations() = 0;
  /// 1: the view is ready once more; anything else: not ready.
  virtual HRESULT SetViewState(int state) = 0;
  /// Offers "download://<package id>" to the sinks; never navigates.
  virtual HRESULT RequestDownload(BSTR packageGUID) = 0;
  virtual HRESULT SetDownloadManager(IUnknown* manager) = 0;
  virtual HRESULT GetPackageTitleFromCode(BSTR packageCode, BSTR* title) = 0;
  virtual HRESULT EnsurePackageMedia(BSTR packageGUID) = 0;
  virtual HRESULT IsPackageUpdateNeeded(BSTR packageID, BSTR modificationTime, BOOL* needed) = 0;
  /// Fires a navigation event through the view-ready rules; E_FAIL when a sink failed.
  virtual HRESULT FireEvent(int code) = 0;
  virtual HRESULT GetNextPageURL(BSTR url, BSTR* next) = 0;

 protected:
  ~IPathwarden() = default;
};

inline constexpr IID IID_IPathwarden = IPathwarden::kIid;
