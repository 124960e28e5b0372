#pragma once
// The answer of a package library query: package GUIDs (kept sorted as text, with their own
// cursor) and, on the first read, the package objects sorted by the list's order, plus the
// name, sortable name, ordinal and book-group flag of a group. E_FAIL for null outputs and
// reads past the end. [any thread; no lock: one caller at a time]

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

struct ILibraryPackage;

struct IPackageResultList : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{BDBB051E-C147-4707-87C1-B337F40C98EF}");

  virtual HRESULT Reset() = 0;
  virtual HRESULT MoreAvailable(LONG* moreAvailable) = 0;
  virtual HRESULT CurrentItem(ILibraryPackage** package) = 0;
  virtual HRESULT Next() = 0;
  virtual HRESULT ResetGuidIterator() = 0;
  virtual HRESULT MoreGuidsAvailable(LONG* moreAvailable) = 0;
  virtual HRESULT CurrentGuid(BSTR* guid) = 0;
  virtual HRESULT NextGuid() = 0;
  /// 1 when the list holds no GUID.
  virtual HRESULT IsEmpty(LONG* empty) = 0;
  /// Back to the state of a new list.
  virtual HRESULT Empty() = 0;
  virtual HRESULT AddPackage(BSTR guid) = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT SetSortableName(BSTR name) = 0;
  virtual HRESULT GetSortableName(BSTR* name) = 0;
  /// The number of GUIDs (not of packages).
  virtual HRESULT GetCount(INT* count) = 0;
  virtual HRESULT GetOrdinal(INT* ordinal) = 0;
  virtual HRESULT SetOrdinal(INT ordinal) = 0;
  virtual HRESULT GetPackageAt(INT index, ILibraryPackage** package) = 0;
  virtual HRESULT IsBookGroup(LONG* isBookGroup) = 0;
  virtual HRESULT SetBookGroup(LONG isBookGroup) = 0;

 protected:
  ~IPackageResultList() = default;
};

/// The answer of a grouped query: package result lists, book groups first, then by upper-case
/// name. [any thread; no lock: one caller at a time]
struct IGroupResultList : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{09F8BCC5-68D7-46FD-A411-778FBD14A3A6}");

  virtual HRESULT Reset() = 0;
  virtual HRESULT MoreAvailable(LONG* moreAvailable) = 0;
  virtual HRESULT CurrentItem(IPackageResultList** group) = 0;
  virtual HRESULT Next() = 0;
  virtual HRESULT IsEmpty(LONG* empty) = 0;
  virtual HRESULT AddGroup(IPackageResultList* group) = 0;
  virtual HRESULT GetCount(INT* count) = 0;
  virtual HRESULT GetTotalPackages(INT* count) = 0;
  /// Files the GUID in the groups of its book title, or of its artists (grouping 1), or in
  /// "Sheet Music" (grouping 0). E_INVALIDARG for another grouping.
  virtual HRESULT AddPackage(BSTR guid, INT sortOrder, LONG ascending, INT groupSongsBy) = 0;
  virtual HRESULT GetGroupAt(INT index, IPackageResultList** group) = 0;

 protected:
  ~IGroupResultList() = default;
};

namespace library {
/// Registered for creation ("PackageResultList.PackageResultList.1"): the default-order
/// ascending list.
inline constexpr CLSID kClsidPackageResultList = com::GuidLiteral("{80ABF4C3-A944-4D13-98BD-C198C7CECD75}");
inline constexpr CLSID kClsidGroupResultList = com::GuidLiteral("{A3193362-DF3A-4A35-B383-BBFC2C943738}");
} // namespace library
