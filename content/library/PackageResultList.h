#pragma once
// The package result list (class PackageResultList): GUIDs added by a query, turned into
// package objects from the shared library object on the first read and kept in the order of
// one of six sort orders (1 title, 2 author, 3 artist, 4 person, 5 instrument, other values
// the default title order) in one of two directions. The comparisons read every key afresh
// through the package interfaces and are no strict orderings (a value that cannot be read
// compares "not before" both ways), so insertion descends as in a binary tree and drops a
// package whose predecessor does not come before it. [any thread; no lock]

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/library/IPackageResultList.h"
#include "content/library/PackageOrders.h"
#include "platform/com/ComObject.h"

#include <optional>
#include <string>
#include <vector>

namespace library {

class PackageResultList final : public com::ComObject<IPackageResultList> {
 public:
  /// The default-order ascending list (the registered class).
  PackageResultList() : PackageResultList(0, true) {}
  PackageResultList(LONG sortOrder, bool ascending);

  HRESULT Reset() override;
  HRESULT MoreAvailable(LONG* moreAvailable) override;
  HRESULT CurrentItem(ILibraryPackage** package) override;
  HRESULT Next() override;
  HRESULT ResetGuidIterator() override;
  HRESULT MoreGuidsAvailable(LONG* moreAvailable) override;
  HRESULT CurrentGuid(BSTR* guid) override;
  HRESULT NextGuid() override;
  HRESULT IsEmpty(LONG* empty) override;
  HRESULT Empty() override;
  HRESULT AddPackage(BSTR guid) override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT SetSortableName(BSTR name) override;
  HRESULT GetSortableName(BSTR* name) override;
  HRESULT GetCount(INT* count) override;
  HRESULT GetOrdinal(INT* ordinal) override;
  HRESULT SetOrdinal(INT ordinal) override;
  HRESULT GetPackageAt(INT index, ILibraryPackage** package) override;
  HRESULT IsBookGroup(LONG* isBookGroup) override;
  HRESULT SetBookGroup(LONG isBookGroup) override;

 private:
  void PopulateIfNeeded();

  PackageOrder m_before;
  bool m_ascending;
  std::vector<com::ComPtr<ILibraryPackage>> m_packages;
  std::size_t m_packageCursor = 0;
  std::vector<std::u16string> m_guids;
  std::size_t m_guidCursor = 0;
  std::optional<std::u16string> m_name;
  std::optional<std::u16string> m_sortableName;
  INT m_ordinal = 0;
  bool m_populated = false;
  bool m_bookGroup = false;
};

/// A new list of the sort order and direction, or null when none can be made. [any thread]
com::ComPtr<IPackageResultList> CreatePackageResultList(LONG sortOrder, bool ascending);

/// Obtains the process's shared library object through the coclass Crateshelf; null when it
/// cannot be created. [any thread]
com::ComPtr<ICrateshelfAccess> SharedLibraryAccess();

} // namespace library
