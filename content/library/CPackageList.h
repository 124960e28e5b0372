#pragma once
// The index engine's record of the packages: the installed ones (imported from the package
// list file PackageList.xml), the catalogued ones that are not installed with their summary
// lines, the packages indexed so far and those the latest import added. Stored as
// PackageList.idx: the indexed list (Count, Strings), the installed map (Count, pairs of GUID
// and package record), the catalogue-only list (Count, Strings) and the catalogue-only
// summaries (Count, pairs of Strings); the maps in framework hash map order.
// [index engine thread; no lock of its own]

#include "content/library/BucketMap.h"
#include "content/library/CPackage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace library {

class CListreaderProxy;

class CPackageList {
 public:
  /// `catalogue` gives the packages of the catalogue and their summary lines; kept by
  /// reference for the list's life.
  explicit CPackageList(CListreaderProxy& catalogue) : m_catalogue(catalogue) {}

  void SetPackageStore(IPackageStore* store) { m_packageStore = com::ComPtr<IPackageStore>(store); }
  /// Where PackageList.xml lies (UTF-8); the settings' path when empty.
  void SetPackageListPath(std::string path) { m_packageListPath = std::move(path); }

  /// Reads PackageList.xml through the package store and parses it with a SAX reader (bytes
  /// handed over unchanged; no entities, no network): adds or renews the records of packages
  /// that are new or changed, removes those no longer listed, then UpdateCatalogueOnly. False
  /// (nothing removed) when the file cannot be read or parsed.
  bool ImportPackageListXml();
  /// Rebuilds the catalogue-only list from the catalogue; packages first seen join the newly
  /// seen list, their summaries still to come (SetSummary): the pass that indexes them reads
  /// their package nodes anyway, so that each package file is read once per pass.
  void UpdateCatalogueOnly();
  /// The summary of a newly seen catalogue-only package whose summary is still to come;
  /// nothing for any other GUID. Returns the summary CatalogueOnlySummary now gives (the one
  /// set, or the one filed before), or null for a GUID that is not catalogue-only; valid
  /// until the list next changes.
  const std::u16string* SetSummary(const std::u16string& guid, std::u16string summary);
  /// Appends the added list to the indexed list and empties it.
  void FlushAdded();
  /// The record of the i-th added GUID; false when it has none.
  bool GetAdded(std::size_t i, CPackage& record) const;
  bool Contains(const std::u16string& guid) const { return m_installed.Contains(guid); }
  /// Installed, or among the catalogue-only summaries.
  bool IsKnown(const std::u16string& guid) const;
  /// No record, or the installed size the file system reports now differs from the record's.
  bool HasChanged(const std::u16string& guid) const;
  const CPackage* Find(const std::u16string& guid) const { return m_installed.Find(guid); }

  const std::vector<std::u16string>& Indexed() const { return m_indexed; }
  const std::vector<std::u16string>& Added() const { return m_added; }
  const std::vector<std::u16string>& CatalogueOnly() const { return *m_catalogueOnly; }
  /// The catalogue-only list itself, for holders that keep it past the next change: a
  /// change makes a new list, so that the one held never changes.
  const std::shared_ptr<const std::vector<std::u16string>>& SharedCatalogueOnly() const {
    return m_catalogueOnly;
  }
  const std::vector<std::u16string>& NewlySeen() const { return m_newlySeen; }
  std::size_t InstalledCount() const { return m_installed.Size(); }
  /// The summary of a catalogue-only package (asked of the catalogue while it is still to
  /// come); nothing for a GUID that is not one.
  std::optional<std::u16string> CatalogueOnlySummary(const std::u16string& guid) const;

  /// PackageList.idx; false when the file is missing, cannot be read or ends early.
  bool Load(const std::string& path);
  /// Empties the newly seen list and writes PackageList.idx (summaries still to come asked of
  /// the catalogue first); false when it could not be written.
  bool Save(const std::string& path);

  /// The SAX content handler's element start (local names compared exactly).
  void StartElement(const std::u16string& localName,
                    const std::vector<std::pair<std::u16string, std::u16string>>& attributes);

 private:
  void Serialize(CArchive& ar);

  std::vector<std::u16string> m_indexed;
  std::vector<std::u16string> m_added;
  std::shared_ptr<const std::vector<std::u16string>> m_catalogueOnly =
      std::make_shared<const std::vector<std::u16string>>();
  std::vector<std::u16string> m_newlySeen;
  std::u16string m_currentInstalledPath;
  std::u16string m_currentGuid;
  std::u16string m_currentConfigurationFile;
  std::string m_packageListPath;
  BucketMap<std::u16string, CPackage> m_installed;
  /// A catalogue-only package's summary line, or the mark that it is still to come.
  struct Summary {
    std::u16string text;
    bool toCome = false;
  };
  BucketMap<std::u16string, Summary> m_summaries;
  com::ComPtr<IPackageStore> m_packageStore;
  CListreaderProxy& m_catalogue;
};

} // namespace library
