#pragma once
// The group result list (class GroupResultList): package result lists with a name each, book
// groups first, then by upper-case name (code-unit order), then in order of creation. Books
// go into the group of their book title; songs into "Sheet Music", or into one group per
// artist. [any thread; no lock: one caller at a time]

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/IPackageResultList.h"
#include "platform/com/ComObject.h"

#include <map>
#include <string>
#include <vector>

namespace library {

inline constexpr char16_t kSheetMusicGroup[] = u"Sheet Music";
inline constexpr char16_t kUnknownArtistGroup[] = u"Unknown artist";
inline constexpr char16_t kUnknownGroup[] = u"Unknown group";

class GroupResultList final : public com::ComObject<IGroupResultList> {
 public:
  HRESULT Reset() override;
  HRESULT MoreAvailable(LONG* moreAvailable) override;
  HRESULT CurrentItem(IPackageResultList** group) override;
  HRESULT Next() override;
  HRESULT IsEmpty(LONG* empty) override;
  HRESULT AddGroup(IPackageResultList* group) override;
  HRESULT GetCount(INT* count) override;
  HRESULT GetTotalPackages(INT* count) override;
  HRESULT AddPackage(BSTR guid, INT sortOrder, LONG ascending, INT groupSongsBy) override;
  HRESULT GetGroupAt(INT index, IPackageResultList** group) override;

 private:
  /// The group names of a package, or a failure to pass on.
  HRESULT GroupNamesOf(BSTR guid, bool book, INT groupSongsBy, std::vector<std::u16string>& names);

  std::vector<com::ComPtr<IPackageResultList>> m_groups;
  std::size_t m_cursor = 0;
  std::map<std::u16string, com::ComPtr<IPackageResultList>> m_byName;
  com::ComPtr<ICrateshelfAccess> m_access;
  INT m_totalPackages = 0;
  INT m_nextOrdinal = 0;
};

} // namespace library
