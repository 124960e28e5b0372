#pragma once
// Page order, included page layouts and colour schemes of a package's layout file
// ("Nerb:PackageLayout", one per display format). Pages follow document order of the
// "Nerb:PageNode" elements, whatever page groups hold them. [one thread at a time]

#include "content/navigation/PackageLayoutAccess.h"
#include "content/schema/XmlDocument.h"

#include <string>

namespace navigation {

/// "x-nerb://package.<guid>/<fileName>".
std::string PackagePageUrl(const std::string& guid, const std::string& fileName);

class CPackageLayoutParser {
 public:
  CPackageLayoutParser() = default;
  virtual ~CPackageLayoutParser() = default;

  /// Points the parser at the package bookkeeping (not owned).
  void SetPackageAccess(PackageLayoutAccess* access) { m_access = access; }

  /// The URL of the package's first page in its "PC" layout. E_FAIL without a package access;
  /// the fetch's result when no layout stream comes; S_FALSE when the layout does not load or
  /// has no page.
  HRESULT GetFirstPageURL(const std::string& guid, std::string& url);

  /// The URL of the page after (`next`) or before the page `fileName` in the "PC" layout:
  /// "next" skips the pages nested in the current one, "previous" skips the pages that hold
  /// it. S_FALSE without a package access or when the layout, the current or the adjacent
  /// page is missing.
  HRESULT GetAdjacentPageURL(const std::string& guid, const std::string& fileName, bool next,
                             std::string& url);

  /// The package's layout for `displayFormat` (the fetch's result).
  HRESULT GetLayoutStream(const std::string& guid, const std::string& displayFormat, IStream** stream);

  /// The page layout member that serves the included page `pageFileName`. The fetch's result
  /// when no layout comes; E_FAIL when the layout does not load or does not include the page
  /// (the latter also written to the event log); else the member's result.
  HRESULT GetPageLayoutStream(const std::string& guid, const std::string& pageFileName,
                              const std::string& displayFormat, IStream** stream);

  /// The layout's first "Nerb:ColorSchemeList" as a document of its own. S_FALSE when the
  /// layout, the load or the element is missing.
  HRESULT GetColorSchemeListStream(const std::string& guid, const std::string& displayFormat,
                                   IStream** stream);

 private:
  /// Fetches and parses the layout into `m_layout`; false when it cannot. `fetchResult` is
  /// S_OK when a stream came (parsed or not), else the fetch's result (E_FAIL for an S_OK
  /// without a stream).
  bool Load(const std::string& guid, const std::string& displayFormat, HRESULT& fetchResult);

  PackageLayoutAccess* m_access = nullptr;
  schema::XmlDocumentPtr m_layout;
};

} // namespace navigation
