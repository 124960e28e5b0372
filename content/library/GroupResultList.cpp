/*
 * Keeps package result lists in a sorted vector, read through one cursor or by index, and in a map
 * by exact name. AddPackage works out the group names for a GUID, then files it in the group the
 * map finds, or builds a new one and passes it to AddGroup, which numbers, sorts and counts it and
 * enters it in the map. A group needs its name, book flag and packages before AddGroup, which
 * sorts and counts by them.
 */
#include "content/library/GroupResultList.h"

#include "content/library/DescentInsert.h"
#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/library/PackageResultList.h"
#include "content/library/PackageTexts.h"
#include "content/library/StringList.h"
#include "platform/com/Border.h"
#include "platform/com/WideText.h"

#include <cwctype>

namespace library {

namespace {

// Maps each UTF-16 unit by itself, so the length stays the same.
std::u16string UpperCase(std::u16string text) {
  for (char16_t& unit : text) {
    unit = static_cast<char16_t>(std::towupper(static_cast<wint_t>(unit)));
  }
  return text;
}

/// Book groups first, then upper-case names, then creation order; "not before" when a value
/// cannot be read.
bool GroupBefore(IPackageResultList* a, IPackageResultList* b) {
  LONG bookA = FALSE;
  LONG bookB = FALSE;
  OwnedBstr nameA;
  OwnedBstr nameB;
  // A new group that cannot be read comes before no other, so InsertByDescent moves it to the end
  // and drops it there unless the vector is empty.
  if (FAILED(a->IsBookGroup(&bookA)) || FAILED(b->IsBookGroup(&bookB)) ||
      FAILED(a->GetName(nameA.Put())) || FAILED(b->GetName(nameB.Put()))) {
    return false;
  }
  if ((bookA != 0) != (bookB != 0)) {
    return bookA != 0;
  }
  const std::u16string upperA = UpperCase(nameA.Text());
  const std::u16string upperB = UpperCase(nameB.Text());
  if (upperA != upperB) {
    return upperA < upperB;
  }
  // "waltz" and "Waltz" both become "WALTZ" and get here, where the lower ordinal goes first.
  INT ordinalA = 0;
  INT ordinalB = 0;
  return SUCCEEDED(a->GetOrdinal(&ordinalA)) && SUCCEEDED(b->GetOrdinal(&ordinalB)) &&
         ordinalA < ordinalB;
}

} // namespace

HRESULT GroupResultList::Reset() {
  m_cursor = 0;
  return S_OK;
}

HRESULT GroupResultList::MoreAvailable(LONG* moreAvailable) {
  if (moreAvailable == nullptr) {
    return E_FAIL;
  }
  *moreAvailable = m_cursor < m_groups.size() ? TRUE : FALSE;
  return S_OK;
}

// The copied pointer holds its own reference, which Detach passes to the caller to release; the
// cursor stays where it is.
HRESULT GroupResultList::CurrentItem(IPackageResultList** group) {
  if (group == nullptr || m_cursor >= m_groups.size()) {
    return E_FAIL;
  }
  *group = com::ComPtr<IPackageResultList>(m_groups[m_cursor]).Detach();
  return S_OK;
}

// With two groups Next succeeds twice, leaving the cursor at 2, past the last group; a third call
// fails.
HRESULT GroupResultList::Next() {
  if (m_cursor >= m_groups.size()) {
    return E_FAIL;
  }
  ++m_cursor;
  return S_OK;
}

HRESULT GroupResultList::IsEmpty(LONG* empty) {
  if (empty == nullptr) {
    return E_FAIL;
  }
  *empty = m_groups.empty() ? TRUE : FALSE;
  return S_OK;
}

HRESULT GroupResultList::AddGroup(IPackageResultList* group) {
  if (group == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    // GroupBefore reads the ordinal, so it is set before the insertion.
    group->SetOrdinal(m_nextOrdinal++);
    InsertByDescent(m_groups, com::ComPtr<IPackageResultList>(group),
                    [](const com::ComPtr<IPackageResultList>& a, const com::ComPtr<IPackageResultList>& b) {
                      return GroupBefore(a.Get(), b.Get());
                    });
    // An insertion shifts the groups behind it, so a running iteration starts over.
    m_cursor = 0;
    INT count = 0;
    if (SUCCEEDED(group->GetCount(&count))) {
      m_totalPackages += count;
    }
    OwnedBstr name;
    const HRESULT hr = group->GetName(name.Put());
    if (SUCCEEDED(hr)) {
      m_byName[name.Text()] = com::ComPtr<IPackageResultList>(group);
    }
    return hr;
  });
}

HRESULT GroupResultList::GetCount(INT* count) {
  if (count == nullptr) {
    return E_FAIL;
  }
  *count = static_cast<INT>(m_groups.size());
  return S_OK;
}

HRESULT GroupResultList::GetTotalPackages(INT* count) {
  if (count == nullptr) {
    return E_FAIL;
  }
  *count = m_totalPackages;
  return S_OK;
}

HRESULT GroupResultList::GroupNamesOf(BSTR guid, bool book, INT groupSongsBy,
                                      std::vector<std::u16string>& names) {
  if (book) {
    OwnedBstr title;
    if (SUCCEEDED(m_access->GetBookTitle(guid, title.Put()))) {
      names.push_back(title.Text());
    }
  } else if (groupSongsBy == 1) {
    com::ComPtr<IStringList> artists;
    const HRESULT hr = m_access->GetArtists(guid, artists.Put());
    if (FAILED(hr)) {
      return hr;
    }
    LONG more = FALSE;
    // Called for its result: `more` is not read, and a failure goes back before the artists are
    // collected.
    if (const HRESULT step = artists->MoreAvailable(&more); FAILED(step)) {
      return step;
    }
    for (std::u16string& artist : ReadRemainingStrings(artists.Get())) {
      names.push_back(std::move(artist));
    }
  } else {
    names.push_back(kSheetMusicGroup);
  }
  // No name was found when a book's title cannot be read or a song has no artists; the package
  // still gets one group to appear in.
  if (names.empty()) {
    names.push_back(groupSongsBy == 1 ? kUnknownArtistGroup : kUnknownGroup);
  }
  return S_OK;
}

HRESULT GroupResultList::AddPackage(BSTR guid, INT sortOrder, LONG ascending, INT groupSongsBy) {
  if (groupSongsBy != 0 && groupSongsBy != 1) {
    return E_INVALIDARG;
  }
  if (!m_access) {
    m_access = SharedLibraryAccess();
    if (!m_access) {
      return E_FAIL;
    }
  }
  return com::CallAtBorder([&] {
    LONG book = FALSE;
    // A failed query counts as a song.
    const bool isBook = SUCCEEDED(m_access->IsBook(guid, &book)) && book == TRUE;
    std::vector<std::u16string> names;
    const HRESULT hr = GroupNamesOf(guid, isBook, groupSongsBy, names);
    if (FAILED(hr)) {
      return hr;
    }
    for (const std::u16string& name : names) {
      // The key keeps its case, so "waltz" and "Waltz" are two groups. A group found here keeps
      // the order it was created with; sortOrder and ascending apply to new groups.
      if (const auto found = m_byName.find(name); found != m_byName.end()) {
        found->second->AddPackage(guid);
        continue;
      }
      com::ComPtr<IPackageResultList> group = CreatePackageResultList(sortOrder, ascending != 0);
      if (!group) {
        continue;
      }
      group->AddPackage(guid);
      group->SetName(OwnedBstr(name).Get());
      group->SetBookGroup(isBook ? TRUE : FALSE);
      group->SetSortableName(OwnedBstr(MakeSortableName(name)).Get());
      AddGroup(group.Get());
    }
    return S_OK;
  });
}

HRESULT GroupResultList::GetGroupAt(INT index, IPackageResultList** group) {
  if (group == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_groups.size()) {
    return E_FAIL;
  }
  *group = com::ComPtr<IPackageResultList>(m_groups[static_cast<std::size_t>(index)]).Detach();
  return S_OK;
}

} // namespace library
