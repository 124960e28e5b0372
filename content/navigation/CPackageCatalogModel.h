#pragma once
// The navigation manager's keeper of the content catalogue: merges catalogue updates (from the
// web service or from an installed package's manifest) into the catalogue store, keeps its
// modification times current, tells the package library about packages new to the catalogue
// and marks the derived package data stale.

#include "content/catalog/IListreader.h"
#include "content/navigation/EntryTime.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <atomic>
#include <mutex>
#include <string>

namespace navigation {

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

  /// Whether the catalogue changed since the derived package data was last rebuilt.
  bool IsStale() const { return m_stale; }
  /// Called after the derived package data was rebuilt.
  void ClearStale() { m_stale = false; }

 private:
  class Merge;

  std::mutex m_lock;
  std::atomic<bool> m_stale{true};
  com::ComPtr<IListreader> m_catalog;
};

} // namespace navigation
