#pragma once
// The one reader of the content library's bookkeeping that the navigation manager and the
// package library use: installed packages (their entry in the package list, their layouts
// and members), the catalogue (package nodes, titles, the package tree, the component list),
// components, permitted web domains, style sheets and the server configuration. Files are read
// through the package store and the catalogue store only, except the layout preference files,
// the style sheets' time stamps and the server configuration it replaces.
// [one thread at a time; GetServerURL and InstallServerConfiguration from any thread]

#include "content/catalog/IListreader.h"
#include "content/navigation/PackageCodeLookup.h"
#include "content/navigation/PackageLayoutAccess.h"
#include "content/schema/IXmlNode.h"
#include "content/schema/XmlDocument.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace navigation {

/// A package's entry as the package lookup gives it.
struct PackageEntryRecord {
  std::string installedFolder;       ///< the entry's "installedPath"
  std::string configurationFile;     ///< the entry's "NerbCMLFile/@file"
  std::string displayFormat;         ///< the display format of the layout copy
  std::string layoutFileName;        ///< the layout member that implements that format
  com::ComPtr<IStream> layoutCopy;   ///< the layout member's bytes in memory
};

/// The kinds of GetBookkeepingPath.
enum class BookkeepingPath : int {
  kPackageList = 0, kCmlFolder = 3, kPmlFolder = 4, kXslStyleSheet = 5, kCssStyleSheet = 6,
};

/// The default display format code.
inline constexpr char kDefaultDisplayFormat[] = "PC";

class CPackageAccess : public PackageLayoutAccess, public PackageCodeLookup {
 public:
  /// Paths and the default package GUID from the settings; the catalogue store the system
  /// registers ("Listreader.CatalogParser"), none when it cannot be made.
  CPackageAccess();
  /// The same over a given catalogue store (null: none).
  explicit CPackageAccess(com::ComPtr<IListreader> catalog);
  /// Flushes the catalogue store's pending changes.
  ~CPackageAccess() override;
  CPackageAccess(const CPackageAccess&) = delete;
  CPackageAccess& operator=(const CPackageAccess&) = delete;

  /// Replaces the package store (null: none); the owner calls it right after construction.
  void SetPackageStore(IPackageStore* store);
  IPackageStore* PackageStore() const { return m_store.Get(); }
  IListreader* CatalogStore() const { return m_catalog.Get(); }

  /// A copy of one of the bookkeeping paths; empty for any other kind.
  std::string GetBookkeepingPath(BookkeepingPath kind) const;
  std::string GetBookkeepingPath(int kind) const { return GetBookkeepingPath(BookkeepingPath(kind)); }
  /// The server configuration file's path.
  const std::string& ServerConfigurationPath() const { return m_serverConfigurationPath; }

  /// The package list document, loaded on first need and kept; null when it cannot be had (a
  /// missing or broken file is replaced by the empty list, which the next call loads).
  schema::XmlDocumentPtr PackageListDocument();
  /// Drops the kept package list document; the next use reads the file again.
  void ReleasePackageList() { m_packageList.reset(); }
  /// Writes the empty package list file. The write's result.
  HRESULT CreateEmptyPackageList();
  /// The installed folder and configuration file of the package's list entry, from the list
  /// alone (its layout is not read). S_OK; S_FALSE when the GUID is empty, not listed or there
  /// is no list.
  HRESULT ReadListedEntry(const std::string& guid, std::string& folder, std::string& configurationFile);
  /// Drops the cached entry of a package that was removed or installed again.
  void ForgetPackageEntry(const std::string& guid) { m_entries.erase(guid); }

  // The operations, in slot order. Strings handed out are UTF-8; an empty text stands for a
  // null string.

  /// The package's installed folder and configuration file. S_OK; S_FALSE when the GUID is
  /// empty or not listed; E_FAIL when its layout cannot be read.
  virtual HRESULT GetPackageEntry(const std::string& guid, std::string& folder, std::string& configurationFile);
  /// The component's PML file (PML folder + code + "PML.xml"). S_OK or E_FAIL.
  virtual HRESULT GetComponentPMLPath(const std::string& componentGuid, std::string& path);
  /// The package's layout for `displayFormat` (empty: the cached or the default format),
  /// rewound: the same memory stream on every call. E_POINTER for a null `stream`.
  HRESULT GetPackageLayoutStream(const std::string& guid, const std::string& displayFormat,
                                 IStream** stream) override;
  /// The member `memberName` of the package. The lookup's or the package store's result.
  HRESULT GetPackageMemberStream(const std::string& guid, const std::string& memberName,
                                 IStream** stream) override;
  /// "Stylesheet.xsl", "Stylesheet.css" (through the package store) or "LayoutPrefs.xml" (the
  /// layout preference folder), by exact name. S_FALSE for other names or without a store.
  virtual HRESULT GetStyleSheetStream(const std::string& name, IStream** sheet);
  /// The catalogue's component list as a document. S_OK; S_FALSE without a store or list.
  virtual HRESULT GetComponentListStream(IStream** stream);
  /// The package's minimum component versions as a document. S_OK; S_FALSE when the package
  /// or the list is missing; E_FAIL without a store.
  virtual HRESULT GetMinimumComponentVersionsStream(const std::string& guid, IStream** stream);
  /// The package's catalogue entry as a document. S_OK or E_FAIL.
  virtual HRESULT GetPackageCatalogStream(const std::string& guid, IStream** stream);
  /// The "DefaultGuid" setting (empty when absent). S_OK.
  virtual HRESULT GetDefaultPackageGuid(std::string& guid);
  /// The file `fileName` of the layout preference folder. S_FALSE without a store; E_FAIL when
  /// the folder setting is empty or the name leaves the folder; else the open's result.
  virtual HRESULT GetLayoutPrefsStream(const std::string& fileName, IStream** stream);
  /// The catalogue store's code/GUID conversions and their results.
  virtual HRESULT GetPackageGuidFromID(const std::string& packageId, std::string& guid);
  virtual HRESULT GetPackageIDFromGuid(const std::string& guid, std::string& packageId);
  /// The catalogue's live component list. S_OK; S_FALSE without a store or list.
  virtual HRESULT GetComponentList(com::ComPtr<schema::IXmlNode>& node);
  /// The component's configuration element read from its PML file. S_OK or E_FAIL.
  virtual HRESULT GetComponentConfiguration(const std::string& componentGuid, com::ComPtr<schema::IXmlNode>& node);
  /// The catalogue's live package tree; the catalogue store's result.
  virtual HRESULT GetPackageTree(com::ComPtr<schema::IXmlNode>& node);
  /// The page tree of the package's layout for `displayFormat`. S_OK, or S_FALSE when the
  /// layout, its load or the element is missing.
  virtual HRESULT GetPageTree(const std::string& guid, const std::string& displayFormat,
                              com::ComPtr<schema::IXmlNode>& node);
  /// The catalogue title of the package code. S_OK or E_FAIL.
  virtual HRESULT GetPackageTitle(const std::string& packageId, std::string& title);
  /// The score viewer's base URL from the catalogue. S_OK; S_FALSE when it is missing.
  virtual HRESULT GetDurireBaseURL(std::string& url);
  /// Whether the catalogue permits the URL's host. S_OK (permitted), S_FALSE, E_FAIL.
  virtual HRESULT IsPermittedURL(const std::string& url, bool& permitted);
  /// Moves a downloaded server configuration over the installed one; the URL cache is emptied
  /// either way. S_OK or E_FAIL (the old file stays).
  virtual HRESULT InstallServerConfiguration(const std::string& sourcePath);
  /// The URL template of a server URL code (case-blind). S_OK; E_FAIL, `url` empty.
  virtual HRESULT GetServerURL(const std::string& code, std::string& url);
  /// The server configuration's ModificationTime (none when it cannot be had) and the
  /// "CatalogUpdated" setting. S_OK.
  virtual HRESULT GetServerConfigurationStamps(std::optional<std::string>& modificationTime,
                                               std::string& catalogUpdated);
  /// The creation times of the two style sheets (none for a missing file). S_OK.
  virtual HRESULT GetStyleSheetTimes(std::optional<std::string>& xslTime, std::optional<std::string>& cssTime);
  /// The package list's entry at `index` (from 0). S_OK; E_FAIL past the end or without list.
  virtual HRESULT GetPackageListEntry(int index, std::string& guid, std::string& configurationFile);
  /// Whether the package list holds the GUID (case matters). S_OK; E_FAIL without list.
  virtual HRESULT IsPackageListed(const std::string& guid, bool& listed);

  // PackageCodeLookup.
  std::string GuidFromCode(const std::string& code) override;
  std::string CodeFromGuid(const std::string& guid) override;

 private:
  HRESULT LookupPackageEntry(const std::string& guid, const std::string& displayFormat,
                             PackageEntryRecord& record);
  xmlNodePtr SelectPackageEntry(const schema::XmlDocumentPtr& list, const std::string& guid) const;
  std::string GetDisplayFormatLayoutFile(const std::string& guid, const std::string& displayFormat);
  com::ComPtr<IUnknown> TopLevelChild(const char* name) const;
  com::ComPtr<IUnknown> PackageNode(const std::string& guid) const;
  HRESULT FillServerUrls();

  com::ComPtr<IPackageStore> m_store;
  std::map<std::string, PackageEntryRecord> m_entries;
  std::string m_packageListPath;
  std::string m_cssPath;
  std::string m_xslPath;
  std::string m_serverConfigurationPath;
  std::string m_cmlFolder;
  std::string m_pmlFolder;
  std::string m_defaultGuid;
  schema::XmlDocumentPtr m_packageList;
  com::ComPtr<IListreader> m_catalog;
  std::map<std::string, std::string> m_serverUrls;
  std::mutex m_serverUrlLock;
};

} // namespace navigation
