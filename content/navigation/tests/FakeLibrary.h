/*
 * Stands in for the package library in tests, where the code under test creates the object itself
 * and the test holds no pointer to it. For that reason the reports go into lists shared by the
 * whole process, and the objects have no state of their own. A test clears the list it needs, runs
 * the code and then compares the list with the GUIDs it expects. Lookups from package code to GUID
 * are computed from the code, so they need no setup.
 */
#pragma once
// A package library that records the packages reported new to the catalogue and purchased and
// gives every package code a GUID; every other method answers E_NOTIMPL.

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "platform/com/ComObject.h"
#include "platform/com/WideText.h"

#include <mutex>
#include <string>
#include <vector>

namespace navigation::testing {

/// The GUIDs reported by every FakeLibrary object, in order.
inline std::vector<std::string>& AddedToCatalog() {
  // A static inside an inline function is one object for the whole program, even when several test
  // files include this header. It keeps its contents from test to test, so a fixture has to clear
  // it. Access is not synchronised, so reports and checks must not overlap in time.
  static std::vector<std::string> added;
  return added;
}

/// The GUIDs reported purchased by every FakeLibrary object, in order.
inline std::vector<std::string>& Purchased() {
  // Kept apart from AddedToCatalog, so clearing one list leaves the other as it was.
  static std::vector<std::string> purchased;
  return purchased;
}

/// The GUID the fake library gives a package code: "guid-of-" + code.
inline std::string FakeGuidOf(const std::string& code) { return "guid-of-" + code; }

// With no data members, any number of objects behave as one. A pure virtual method added to the
// interface needs an override here as well, or the class becomes abstract and cannot be created.
class FakeLibrary : public com::ComObject<ICrateshelfAccess> {
 public:
  HRESULT NotifyPackageAddedToCatalog(BSTR guid) override {
    // The length comes from the BSTR itself, and SysStringLen gives 0 for null, so a null GUID is
    // recorded as an empty string. Repeated reports are kept as repeated entries, which lets a
    // test notice a package reported twice.
    AddedToCatalog().push_back(com::ToUtf8(std::wstring_view(guid, SysStringLen(guid))));
    return S_OK;
  }
  // E_NOTIMPL is a failure code, so callers that test with FAILED take their error path. The stubs
  // leave output parameters unwritten, so a caller must check the result before reading them.
  HRESULT Cleanup() override { return E_NOTIMPL; }
  HRESULT Update() override { return E_NOTIMPL; }
  HRESULT UpdateSynchronous() override { return E_NOTIMPL; }
  HRESULT NotifyUpdateComplete() override { return E_NOTIMPL; }
  HRESULT SuspendUpdates(LONG suspendUpdates) override { return E_NOTIMPL; }
  HRESULT AddNotifyee(sys::HWND window) override { return E_NOTIMPL; }
  HRESULT RemoveNotifyee(sys::HWND window) override { return E_NOTIMPL; }
  HRESULT AssignStatusReporter(VARIANT statusReporter) override { return E_NOTIMPL; }
  HRESULT HintToObtainPackages(IStringList* guids) override { return E_NOTIMPL; }
  HRESULT GetLibraryPackage(BSTR guid, ILibraryPackage** libraryPackage) override { return E_NOTIMPL; }
  // This is a failure, not the answer "no": `exists` is not set to 0. The same holds for
  // IsInstalled.
  HRESULT PackageExists(BSTR guid, LONG* exists) override { return E_NOTIMPL; }
  HRESULT IsInstalled(BSTR guid, LONG* isInstalled) override { return E_NOTIMPL; }
  // The same code gives the same GUID on every call, and different codes give different ones: P1
  // becomes guid-of-P1. The result is not in the braced GUID form, so it suits code that treats
  // GUIDs as plain strings. The caller owns the returned BSTR and frees it with SysFreeString.
  HRESULT GetGuidFromPackageCode(BSTR packageCode, BSTR* guid) override {
    const std::string code = com::ToUtf8(std::wstring_view(packageCode, SysStringLen(packageCode)));
    *guid = SysAllocString(com::FromUtf8(FakeGuidOf(code)).c_str());
    return S_OK;
  }
  // The lookup works in one direction only; a GUID made by FakeGuidOf cannot be turned back into
  // its code through this object.
  HRESULT GetPackageCodeFromGuid(BSTR guid, BSTR* packageCode) override { return E_NOTIMPL; }
  HRESULT GuidFromUrl(BSTR url, BSTR* guid) override { return E_NOTIMPL; }
  HRESULT GetUninstalledPackageURL(BSTR* url) override { return E_NOTIMPL; }
  HRESULT GetSummaryString(BSTR guid, BSTR* summary) override { return E_NOTIMPL; }
  HRESULT GetMostRecentlyUsedSongPackages(IPackageResultList** resultList) override { return E_NOTIMPL; }
  HRESULT GetMostRecentlyUsedBookPackages(IPackageResultList** resultList) override { return E_NOTIMPL; }
  HRESULT RegisterHandle(BSTR handle) override { return E_NOTIMPL; }
  HRESULT SetFilterKeywordList(BSTR handle, IStringList* keywords) override { return E_NOTIMPL; }
  HRESULT ClearFilterKeywordList(BSTR handle) override { return E_NOTIMPL; }
  HRESULT AddFilterKeyword(BSTR handle, BSTR keyword) override { return E_NOTIMPL; }
  HRESULT GetQueryPackages(BSTR handle, IPackageResultList** resultList) override { return E_NOTIMPL; }
  HRESULT GetQueryGroups(BSTR handle, IGroupResultList** resultList) override { return E_NOTIMPL; }
  HRESULT GetPackagesMatchingKeywordList(LONG all, LONG sortOrder, LONG ascending, LONG sheets, LONG books, IStringList* keywords, IPackageResultList** resultList) override { return E_NOTIMPL; }
  HRESULT SetQueryFilterFlags(BSTR handle, LONG flags) override { return E_NOTIMPL; }
  HRESULT SetQuerySortOrder(BSTR handle, LONG sortOrder, LONG ascending) override { return E_NOTIMPL; }
  HRESULT SetQueryContentType(BSTR handle, LONG sheets, LONG books) override { return E_NOTIMPL; }
  HRESULT SetGroupSongsBy(BSTR handle, LONG groupSongsBy) override { return E_NOTIMPL; }
  HRESULT GetClassificationCount(LONG* count) override { return E_NOTIMPL; }
  HRESULT GetClassificationAt(LONG index, BSTR* classification) override { return E_NOTIMPL; }
  HRESULT IsValidClassificationKeyword(BSTR keyword, LONG* found) override { return E_NOTIMPL; }
  HRESULT SetActiveClassificationKeyword(BSTR keyword, LONG* found) override { return E_NOTIMPL; }
  HRESULT GetActiveClassificationCode(BSTR* code) override { return E_NOTIMPL; }
  HRESULT GetActiveClassificationKeywordCount(LONG* count) override { return E_NOTIMPL; }
  HRESULT GetActiveClassificationKeywordAt(LONG index, BSTR* keyword, IKeyword** keywordObject) override { return E_NOTIMPL; }
  HRESULT UpdateActiveClassificationKeyword(BSTR keyword, IKeyword* keywordObject) override { return E_NOTIMPL; }
  HRESULT ActiveClassificationLookupKeyword(BSTR keyword, IKeyword** keywordObject, LONG* found) override { return E_NOTIMPL; }
  HRESULT GetGroupAt(LONG index, BSTR* group) override { return E_NOTIMPL; }
  HRESULT GetGroupCount(LONG* count) override { return E_NOTIMPL; }
  HRESULT GetKeywordList(IStringList** keywords) override { return E_NOTIMPL; }
  HRESULT GetKeywordCount(LONG* count) override { return E_NOTIMPL; }
  HRESULT GetArtists(BSTR guid, IStringList** artists) override { return E_NOTIMPL; }
  HRESULT IsBook(BSTR guid, LONG* isBook) override { return E_NOTIMPL; }
  HRESULT IsPD(BSTR guid, LONG* isPublicDomain) override { return E_NOTIMPL; }
  // The observer is neither stored nor called, so no change notifications can be expected from
  // this library.
  HRESULT RegisterCrateshelfObserver(ICrateshelfObserver* observer, LONG changeTypeMask) override { return E_NOTIMPL; }
  HRESULT DeregisterCrateshelfObserver(ICrateshelfObserver* observer) override { return E_NOTIMPL; }
  HRESULT NotifyPackagePlayed(ILibraryPackage* libraryPackage) override { return E_NOTIMPL; }
  // Leaves no trace in either list, unlike the purchase report below.
  HRESULT NotifyPackageInstalled(BSTR guid) override { return E_NOTIMPL; }
  // Recorded in the same way as a catalogue addition, in the order of the calls, but in the
  // Purchased list.
  HRESULT NotifyPackagePurchased(BSTR guid) override {
    Purchased().push_back(com::ToUtf8(std::wstring_view(guid, SysStringLen(guid))));
    return S_OK;
  }
  // Code that brackets a merge with these two calls gets a failure from both and must carry on
  // regardless if its reports are to reach the lists.
  HRESULT NotifyCatalogMergeBegin() override { return E_NOTIMPL; }
  HRESULT NotifyCatalogMergeEnd() override { return E_NOTIMPL; }
  HRESULT NotifyDownloadSessionBegin() override { return E_NOTIMPL; }
  HRESULT NotifyDownloadSessionEnd() override { return E_NOTIMPL; }
  HRESULT GetFirstPageURL(BSTR guid, BSTR* url) override { return E_NOTIMPL; }
  HRESULT GetServerURL(BSTR lookup, BSTR* url) override { return E_NOTIMPL; }
  HRESULT IsUpdating(LONG* isUpdating) override { return E_NOTIMPL; }
  HRESULT GetBookInfo(BSTR guid, BSTR* bookTitle, BSTR* chapter) override { return E_NOTIMPL; }
  HRESULT GetBookTitle(BSTR guid, BSTR* bookTitle) override { return E_NOTIMPL; }
};

} // namespace navigation::testing
