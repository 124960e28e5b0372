#pragma once
// The navigation manager's keeper of the content catalogue: merges catalogue updates (from the
// web service or from an installed package's manifest) into the catalogue store, keeps its
// modification times current, tells the package library about packages new to the catalogue
// and marks the derived package data stale.

#include "content/catalog/IListreader.h"
#include "content/navigation/EntryTime.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <libxml/tree.h>

#include <atomic>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace navigation {

class CPackageAccess;

class CPackageCatalogModel {
 public:
  /// The model over `catalog`; a null store makes every merge fail with E_FAIL.
  explicit CPackageCatalogModel(com::ComPtr<IListreader> catalog);
  /// Flushes the catalogue store's changes.
  virtual ~CPackageCatalogModel();
  CPackageCatalogModel(const CPackageCatalogModel&) = delete;
  CPackageCatalogModel& operator=(const CPackageCatalogModel&) = delete;

  /// The catalogue store the system registers ("Listreader.CatalogParser"), or null.
  static com::ComPtr<IListreader> CreateCatalogStore();

  /// Merges the catalogue update read from `stream`. With `guid` given (an identity request)
  /// both outs receive the GUID and PackageCode of the update's first package, package and
  /// summary entries with an unchanged time are written again, and an update without a
  /// PackageList fails. `defaultTime` stands for a missing root ModificationTime; with `stamp`
  /// the catalogue's root takes the update's time when that is newer. S_OK or E_FAIL (what
  /// was merged before a failure stays). [any thread; merges never interleave]
  HRESULT MergeCatalogUpdate(IStream* stream, std::string* guid, std::string* packageCode,
                             const EntryTime& defaultTime, bool stamp);

  /// The package store and the package bookkeeping (not owned) the installation works with;
  /// the owner sets both right after construction.
  void SetPackageStore(IPackageStore* store) { m_store = com::ComPtr<IPackageStore>(store); }
  void SetPackageAccess(CPackageAccess* access) { m_access = access; }

  // Installation and the package list file.

  /// Installs the package whose archive lies in `packageFolder`: with `addToList` the archive is
  /// verified against its manifest first; then merges the initial catalogues its manifest names
  /// (the first gives the package's GUID and code), with `installConfiguration` stores its
  /// initial configuration, with `addToList` enters it at the end of the package list (a
  /// missing list is created). S_OK; the package store's failure when the archive is damaged or
  /// the manifest cannot be opened, a failed merge's result; E_FAIL for later failures, also
  /// for a package code that cannot name a file or that the catalogue gives another package
  /// and for a GUID written in braces (both refused before anything changed). A purchased configuration installed before is never
  /// replaced by one that is not. Every failure leaves its reason as the
  /// thread's error information. What was done before a failure stays.
  HRESULT InstallFromManifest(const std::string& packageFolder, std::string* guid, bool installConfiguration,
                              bool addToList);
  /// Stores `configuration` as the package's configuration file. S_OK or the failing step's.
  HRESULT InstallPackageConfiguration(const std::string& guid, IStream* configuration);
  /// Takes the downloaded configuration at `path` in place of the installed one, unless that is
  /// purchased and the new one is not (S_FALSE). A newly purchased package is reported to the
  /// package library. S_OK; E_FAIL when the file cannot be read or moved or its package code
  /// cannot name a file.
  HRESULT AcceptDownloadedConfiguration(const std::string& path, std::string& packageCode, bool& newlyPurchased);
  /// Deletes the package's archive and configuration (deletions that fail are queued) and its
  /// package list entry. S_OK, or the failing step's result.
  HRESULT RemovePackage(const std::string& guid);
  /// The installed package at `index` whose configuration needs an update, with the mode to
  /// fetch (the list is rebuilt at index 0 after a catalogue change). S_OK; S_FALSE past the end.
  HRESULT GetInstalledPackageAt(int index, std::string& packageCode, bool& purchased);
  /// Whether the catalogue holds a newer configuration for the package's mode. S_OK when an
  /// update is needed (or the configuration is unreadable); S_FALSE when current; E_FAIL.
  HRESULT CheckConfigurationUpdate(const std::string& guid, bool& needed, bool& purchased);
  /// Deletes every package configuration file. S_OK.
  HRESULT DeletePackageConfigurations();
  /// `needed` false only when `modificationTime` parses and is earlier than the installed
  /// archive's modification time. S_OK; E_FAIL for an unknown package or a null text.
  HRESULT IsPackageUpdateNeeded(const std::string& guid, const std::optional<std::string>& modificationTime,
                                bool& needed);
  /// Tries each queued deletion once; the ones that fail again stay queued. S_OK.
  HRESULT DeletePendingFiles();
  /// The paths whose deletion failed and is to be tried again.
  const std::list<std::string>& PendingDeletions() const { return m_pendingDeletions; }

  /// Whether the catalogue changed since the derived package data was last rebuilt.
  bool IsStale() const { return m_stale; }
  /// Called after the derived package data was rebuilt.
  void ClearStale() { m_stale = false; }

 protected:
  /// Deletes one file; false when it stays. (A seam for tests of failing deletions.)
  virtual bool DeleteOneFile(const std::string& path);

 private:
  class Merge;

  /// The configuration file of a package code; none for a code that cannot name a file.
  std::optional<std::string> ConfigurationPath(const std::string& packageCode) const;
  HRESULT MergeInitialCatalogs(const std::string& packageFolder, const EntryTime& manifestTime,
                               const std::vector<std::string>& catalogs, std::string& guid, std::string& code);
  /// Fails (with the reason as the thread's error information) when a catalogue cannot be read
  /// or parsed, gives a package code that the catalogue already gives another GUID, or writes a
  /// package's GUID in braces (page addresses carry it where braces cannot stand).
  HRESULT RefuseCodesOfOtherTitles(const std::string& packageFolder, const std::vector<std::string>& catalogs);
  /// The initial configuration a package brings: its text and its Mode.
  struct InitialConfiguration {
    std::string text;
    std::string mode;
  };
  /// Reads the initial configuration that `manifest` names: S_OK; E_FAIL with the reason as
  /// the thread's error information when it is not named, cannot be read or is no document.
  HRESULT ReadInitialConfiguration(const std::string& packageFolder, xmlNodePtr manifest,
                                   InitialConfiguration& configuration);
  HRESULT AddToPackageList(const std::string& guid, const std::string& packageFolder,
                           const std::string& configurationPath);
  void DeleteOrQueue(const std::string& path);

  std::mutex m_lock;
  std::atomic<bool> m_stale{true};
  com::ComPtr<IPackageStore> m_store;
  CPackageAccess* m_access = nullptr;
  com::ComPtr<IListreader> m_catalog;
  std::vector<std::string> m_updateCodes;
  std::vector<bool> m_updatePurchased;
  std::list<std::string> m_pendingDeletions;
};

} // namespace navigation
