/*
 * Declares the abstract interface through which components reach the package library, and the
 * identifier of the class that implements it. Callers name a package by GUID, or build a query in
 * steps: a handle string is registered, filters, order and content type are set under it, and the
 * packages or groups are then read with the same handle. Results come back through out pointers,
 * leaving the HRESULT for success or failure. The active classification is state of the object,
 * not of a caller, so a change by one component shows in the keyword calls of the others.
 */
#pragma once
// The package library's interface and class identifier, for the components that tell it about
// catalogue and installation changes or query it.

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/sys/MessageTarget.h"

// Only pointers to these types appear below, so declarations are enough here; code that calls
// through such a pointer must include the full definition.
struct ILibraryPackage;
struct IPackageResultList;
struct IGroupResultList;
struct IKeyword;
struct IStringList;
struct ICrateshelfObserver;

/// The class of the package library object ("Crateshelf.CrateshelfAccess").
inline constexpr CLSID kCrateshelfClassId = com::GuidLiteral("{18E79234-5B45-4FA4-B436-F7D925E5530A}");

/// The package library: package objects by GUID, named queries over the package index,
/// classifications and keywords, observers of library changes, and the notifications by which
/// the navigation manager reports catalogue merges, installs and purchases. "Flag" outputs are
/// 0 or 1; strings returned are the caller's. [any thread]
struct ICrateshelfAccess : IUnknown {
  using Base = IUnknown;
  // Identifies this exact set of methods to QueryInterface. Under COM rules a changed method list
  // needs a new identifier, or old callers would accept a layout they do not know.
  static constexpr IID kIid = com::GuidLiteral("{9035BB3F-727E-412F-8568-C6AB965A73FC}");

  // Declaration order is the vtable order, with Cleanup right after the three IUnknown slots.
  // Inserting, removing or reordering a method shifts the later slots, and callers built with the
  // former order would then call the wrong method.
  virtual HRESULT Cleanup() = 0;
  virtual HRESULT Update() = 0;
  virtual HRESULT UpdateSynchronous() = 0;
  virtual HRESULT NotifyUpdateComplete() = 0;
  virtual HRESULT SuspendUpdates(LONG suspendUpdates) = 0;
  virtual HRESULT AddNotifyee(sys::HWND window) = 0;
  virtual HRESULT RemoveNotifyee(sys::HWND window) = 0;
  // The VARIANT is passed by value, but under COM rules its content still belongs to the caller,
  // who clears it after the call.
  virtual HRESULT AssignStatusReporter(VARIANT statusReporter) = 0;
  virtual HRESULT HintToObtainPackages(IStringList* guids) = 0;
  virtual HRESULT GetLibraryPackage(BSTR guid, ILibraryPackage** libraryPackage) = 0;
  virtual HRESULT PackageExists(BSTR guid, LONG* exists) = 0;
  virtual HRESULT IsInstalled(BSTR guid, LONG* isInstalled) = 0;
  virtual HRESULT GetGuidFromPackageCode(BSTR packageCode, BSTR* guid) = 0;
  virtual HRESULT GetPackageCodeFromGuid(BSTR guid, BSTR* packageCode) = 0;
  virtual HRESULT GuidFromUrl(BSTR url, BSTR* guid) = 0;
  virtual HRESULT GetUninstalledPackageURL(BSTR* url) = 0;
  virtual HRESULT GetSummaryString(BSTR guid, BSTR* summary) = 0;
  virtual HRESULT GetMostRecentlyUsedSongPackages(IPackageResultList** resultList) = 0;
  virtual HRESULT GetMostRecentlyUsedBookPackages(IPackageResultList** resultList) = 0;
  // The caller supplies the handle text and receives nothing in exchange, so the same string must
  // be passed to each later call on that query.
  virtual HRESULT RegisterHandle(BSTR handle) = 0;
  virtual HRESULT SetFilterKeywordList(BSTR handle, IStringList* keywords) = 0;
  virtual HRESULT ClearFilterKeywordList(BSTR handle) = 0;
  virtual HRESULT AddFilterKeyword(BSTR handle, BSTR keyword) = 0;
  virtual HRESULT GetQueryPackages(BSTR handle, IPackageResultList** resultList) = 0;
  virtual HRESULT GetQueryGroups(BSTR handle, IGroupResultList** resultList) = 0;
  // Takes its keywords, order and content type in one call and has no handle, so it needs no
  // RegisterHandle first.
  virtual HRESULT GetPackagesMatchingKeywordList(LONG all, LONG sortOrder, LONG ascending,
                                                 LONG sheets, LONG books, IStringList* keywords,
                                                 IPackageResultList** resultList) = 0;
  virtual HRESULT SetQueryFilterFlags(BSTR handle, LONG flags) = 0;
  virtual HRESULT SetQuerySortOrder(BSTR handle, LONG sortOrder, LONG ascending) = 0;
  virtual HRESULT SetQueryContentType(BSTR handle, LONG sheets, LONG books) = 0;
  virtual HRESULT SetGroupSongsBy(BSTR handle, LONG groupSongsBy) = 0;
  // Count and item are separate calls, so a list that changes between them can leave an index out
  // of range; check the HRESULT of each item call.
  virtual HRESULT GetClassificationCount(LONG* count) = 0;
  virtual HRESULT GetClassificationAt(LONG index, BSTR* classification) = 0;
  virtual HRESULT IsValidClassificationKeyword(BSTR keyword, LONG* found) = 0;
  virtual HRESULT SetActiveClassificationKeyword(BSTR keyword, LONG* found) = 0;
  virtual HRESULT GetActiveClassificationCode(BSTR* code) = 0;
  virtual HRESULT GetActiveClassificationKeywordCount(LONG* count) = 0;
  // Has two results: the keyword string, which the caller frees, and the keyword object, which the
  // caller releases under COM rules.
  virtual HRESULT GetActiveClassificationKeywordAt(LONG index, BSTR* keyword, IKeyword** keywordObject) = 0;
  virtual HRESULT UpdateActiveClassificationKeyword(BSTR keyword, IKeyword* keywordObject) = 0;
  virtual HRESULT ActiveClassificationLookupKeyword(BSTR keyword, IKeyword** keywordObject,
                                                    LONG* found) = 0;
  virtual HRESULT GetGroupAt(LONG index, BSTR* group) = 0;
  virtual HRESULT GetGroupCount(LONG* count) = 0;
  virtual HRESULT GetKeywordList(IStringList** keywords) = 0;
  virtual HRESULT GetKeywordCount(LONG* count) = 0;
  virtual HRESULT GetArtists(BSTR guid, IStringList** artists) = 0;
  virtual HRESULT IsBook(BSTR guid, LONG* isBook) = 0;
  virtual HRESULT IsPD(BSTR guid, LONG* isPublicDomain) = 0;
  virtual HRESULT RegisterCrateshelfObserver(ICrateshelfObserver* observer, LONG changeTypeMask) = 0;
  // Takes no mask, so the observer pointer alone identifies the registration; pass the same
  // pointer that was registered.
  virtual HRESULT DeregisterCrateshelfObserver(ICrateshelfObserver* observer) = 0;
  virtual HRESULT NotifyPackagePlayed(ILibraryPackage* libraryPackage) = 0;
  virtual HRESULT NotifyPackageAddedToCatalog(BSTR guid) = 0;
  virtual HRESULT NotifyPackageInstalled(BSTR guid) = 0;
  virtual HRESULT NotifyPackagePurchased(BSTR guid) = 0;
  // Begin and End carry no identifier, so a caller has to keep its own calls paired.
  virtual HRESULT NotifyCatalogMergeBegin() = 0;
  virtual HRESULT NotifyCatalogMergeEnd() = 0;
  virtual HRESULT NotifyDownloadSessionBegin() = 0;
  virtual HRESULT NotifyDownloadSessionEnd() = 0;
  virtual HRESULT GetFirstPageURL(BSTR guid, BSTR* url) = 0;
  virtual HRESULT GetServerURL(BSTR lookup, BSTR* url) = 0;
  virtual HRESULT IsUpdating(LONG* isUpdating) = 0;
  virtual HRESULT GetBookInfo(BSTR guid, BSTR* bookTitle, BSTR* chapter) = 0;
  virtual HRESULT GetBookTitle(BSTR guid, BSTR* bookTitle) = 0;

};
