#pragma once
// Page printing: a package page is printed as its printed page images (picture members of the
// package named by the package's "PC" layout), one image per sheet, fetched through the
// content protocol, turned when its orientation differs from the sheet's and scaled to fit.
// The printer chosen in the dialogs is kept for the object's life. [UI thread]

#include "content/pathwarden/print/PagePrinter.h"
#include "content/pathwardenview/print/PrintUi.h"

#include <QPrinter>

#include <memory>
#include <string>

class QPainter;

namespace navigation {
class CPackageAccess;
} // namespace navigation

namespace pathwarden {
struct PathwardenServices;
} // namespace pathwarden

namespace pathwardenview {

class CTiffPrint final : public pathwarden::PagePrinter {
 public:
  /// The print document's name.
  static constexpr char kDocumentName[] = "Tunelark Print";

  /// Prints the packages of `access` (not owned) through the windows of `ui`.
  CTiffPrint(navigation::CPackageAccess& access, std::unique_ptr<PrintUi> ui);
  ~CTiffPrint() override;

  HRESULT PrintPage(const std::string& url, HWND parent) override;
  HRESULT PrintPackage(const std::string& packageGuid, HWND parent) override;
  HRESULT PrintSetup(HWND parent) override;
  HRESULT PrintPreview() override { return E_FAIL; }

  /// The printer of the jobs, made at the first use (it needs the application object).
  QPrinter& Printer();

 private:
  enum class Mode { Setup, CurrentPage, Package };
  /// One print job after the print dialog; the cancel of its progress is S_OK.
  HRESULT DoPrint(Mode mode, const std::string& target, HWND parent);

  struct Job;
  HRESULT PrintCurrentPage(Job& job, const std::string& url);
  HRESULT PrintPackagePages(Job& job, const std::string& guid);
  /// One sheet per printed page image of the page `url`; E_FAIL when its layout cannot be read.
  HRESULT PrintPageImages(Job& job, const std::string& url);
  void PrintImagePage(Job& job, const std::string& imageUrl);

  navigation::CPackageAccess& m_access;
  std::unique_ptr<PrintUi> m_ui;
  std::unique_ptr<QPrinter> m_printer;
};

/// Gives the navigation manager its page printer: CTiffPrint with the Qt dialogs.
void AddPagePrinting(pathwarden::PathwardenServices& services);

} // namespace pathwardenview
