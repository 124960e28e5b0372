/*
 * Keeps a sorted set of package GUIDs and, built from it, a list of package objects in the order
 * OrderFor chose. AddPackage only records a GUID; PopulateIfNeeded fetches the packages when a
 * call first needs them, and a later AddPackage marks that list as stale. The GUIDs and the
 * packages have a cursor each, and walking or counting the GUIDs fetches no package.
 */
#include "content/library/PackageResultList.h"

#include "content/library/DescentInsert.h"
#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/library/StringList.h"
#include "platform/com/Border.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"

#include <algorithm>

namespace library {

namespace {

// A name that was never set succeeds with a null BSTR; only a null output pointer gives E_FAIL
// here.
HRESULT CopyName(const std::optional<std::u16string>& name, BSTR* out) {
  if (out == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] { *out = name ? ToBstr(*name) : nullptr; });
}

} // namespace

// The result of the creation call is not passed on, so callers must test the pointer for null.
com::ComPtr<ICrateshelfAccess> SharedLibraryAccess() {
  com::ComPtr<ICrateshelfAccess> access;
  CoCreateInstance(kCrateshelfClassId, nullptr, CLSCTX_ALL, ICrateshelfAccess::kIid,
                   access.PutVoid());
  return access;
}

// No exception leaves this function: a list that cannot be made comes back as null.
com::ComPtr<IPackageResultList> CreatePackageResultList(LONG sortOrder, bool ascending) {
  try {
    return com::ComPtr<IPackageResultList>(
        com::MakeObject<PackageResultList>(sortOrder, ascending).Get());
  } catch (...) {
    return nullptr;
  }
}

PackageResultList::PackageResultList(LONG sortOrder, bool ascending)
    : m_before(OrderFor(sortOrder, ascending)), m_ascending(ascending) {}

// Without library access the list stays unpopulated, so the next call that needs packages tries
// again.
void PackageResultList::PopulateIfNeeded() {
  if (m_populated) {
    return;
  }
  com::ComPtr<ICrateshelfAccess> access = SharedLibraryAccess();
  if (!access) {
    return;
  }
  // Names all the GUIDs to the library before the single requests below. The outcome is ignored,
  // so the packages are still requested one by one if the hint fails.
  com::CallAtBorder([&] {
    com::ComPtr<StringList> hint = com::MakeObject<StringList>();
    for (const std::u16string& guid : m_guids) {
      hint->Append(com::FromUtf16(guid));
    }
    access->HintToObtainPackages(hint.Get());
  });
  m_packages.clear();
  for (const std::u16string& guid : m_guids) {
    com::ComPtr<ILibraryPackage> package;
    const HRESULT hr = com::CallAtBorder(
        [&] { return access->GetLibraryPackage(OwnedBstr(guid).Get(), package.Put()); });
    // A package that cannot be obtained is left out while its GUID stays, so m_packages can be
    // shorter than m_guids.
    if (SUCCEEDED(hr) && package) {
      InsertByDescent(m_packages, std::move(package),
                      [&](const com::ComPtr<ILibraryPackage>& a, const com::ComPtr<ILibraryPackage>& b) {
                        return m_before(a.Get(), b.Get(), m_ascending);
                      });
    }
  }
  // The cursor belongs to the list just rebuilt, so a walk starts again at its first package.
  m_packageCursor = 0;
  m_populated = true;
}

HRESULT PackageResultList::Reset() {
  m_packageCursor = 0;
  return S_OK;
}

HRESULT PackageResultList::MoreAvailable(LONG* moreAvailable) {
  PopulateIfNeeded();
  if (moreAvailable == nullptr) {
    return E_FAIL;
  }
  *moreAvailable = m_packageCursor < m_packages.size() ? TRUE : FALSE;
  return S_OK;
}

HRESULT PackageResultList::CurrentItem(ILibraryPackage** package) {
  PopulateIfNeeded();
  if (package == nullptr || m_packageCursor >= m_packages.size()) {
    // The output is left untouched when the cursor is past the last package.
    return E_FAIL;
  }
  *package = com::ComPtr<ILibraryPackage>(m_packages[m_packageCursor]).Detach();
  return S_OK;
}

// May step from the last package to the position after it, where MoreAvailable answers FALSE; a
// further call fails and leaves the cursor there.
HRESULT PackageResultList::Next() {
  PopulateIfNeeded();
  if (m_packageCursor >= m_packages.size()) {
    return E_FAIL;
  }
  ++m_packageCursor;
  return S_OK;
}

HRESULT PackageResultList::ResetGuidIterator() {
  m_guidCursor = 0;
  return S_OK;
}

HRESULT PackageResultList::MoreGuidsAvailable(LONG* moreAvailable) {
  if (moreAvailable == nullptr) {
    return E_FAIL;
  }
  *moreAvailable = m_guidCursor < m_guids.size() ? TRUE : FALSE;
  return S_OK;
}

HRESULT PackageResultList::CurrentGuid(BSTR* guid) {
  if (guid == nullptr || m_guidCursor >= m_guids.size()) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] { *guid = ToBstr(m_guids[m_guidCursor]); });
}

HRESULT PackageResultList::NextGuid() {
  if (m_guidCursor >= m_guids.size()) {
    return E_FAIL;
  }
  ++m_guidCursor;
  return S_OK;
}

HRESULT PackageResultList::IsEmpty(LONG* empty) {
  if (empty == nullptr) {
    return E_FAIL;
  }
  *empty = m_guids.empty() ? TRUE : FALSE;
  return S_OK;
}

// Back to an unnamed, empty list. The sort order and direction given to the constructor stay, so
// the list can be filled again.
HRESULT PackageResultList::Empty() {
  m_packages.clear();
  m_guids.clear();
  m_packageCursor = 0;
  m_guidCursor = 0;
  m_name.reset();
  m_sortableName.reset();
  m_ordinal = 0;
  m_populated = false;
  m_bookGroup = false;
  return S_OK;
}

HRESULT PackageResultList::AddPackage(BSTR guid) {
  return com::CallAtBorder([&] {
    const std::u16string text = FromBstrUpToNull(guid);
    // The insertion point keeps m_guids sorted and free of duplicates, which this search itself
    // relies on. The comparison is exact, so GUIDs that differ only in letter case count as two.
    const auto place = std::lower_bound(m_guids.begin(), m_guids.end(), text);
    if (place == m_guids.end() || *place != text) {
      const std::size_t index = static_cast<std::size_t>(place - m_guids.begin());
      m_guids.insert(place, text);
      // The GUID cursor stays on the GUID it was on.
      if (index < m_guidCursor) {
        ++m_guidCursor;
      }
    }
    // Done for a GUID already present as well: the next call that needs packages fetches them all
    // again and starts at the first.
    m_populated = false;
    m_packageCursor = 0;
  });
}

HRESULT PackageResultList::SetName(BSTR name) {
  return com::CallAtBorder([&] { m_name = FromBstrUpToNull(name); });
}

HRESULT PackageResultList::GetName(BSTR* name) { return CopyName(m_name, name); }

HRESULT PackageResultList::SetSortableName(BSTR name) {
  return com::CallAtBorder([&] { m_sortableName = FromBstrUpToNull(name); });
}

HRESULT PackageResultList::GetSortableName(BSTR* name) { return CopyName(m_sortableName, name); }

// Counts GUIDs, not fetched packages, so GetPackageAt can fail for an index below this count when
// a package could not be obtained.
HRESULT PackageResultList::GetCount(INT* count) {
  if (count == nullptr) {
    return E_FAIL;
  }
  *count = static_cast<INT>(m_guids.size());
  return S_OK;
}

HRESULT PackageResultList::GetOrdinal(INT* ordinal) {
  if (ordinal == nullptr) {
    return E_FAIL;
  }
  *ordinal = m_ordinal;
  return S_OK;
}

HRESULT PackageResultList::SetOrdinal(INT ordinal) {
  m_ordinal = ordinal;
  return S_OK;
}

// The index follows the sort order of the packages, not the GUID order. The caller gets a
// reference of its own and must release it.
HRESULT PackageResultList::GetPackageAt(INT index, ILibraryPackage** package) {
  PopulateIfNeeded();
  if (package == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_packages.size()) {
    return E_FAIL;
  }
  *package = com::ComPtr<ILibraryPackage>(m_packages[static_cast<std::size_t>(index)]).Detach();
  return S_OK;
}

HRESULT PackageResultList::IsBookGroup(LONG* isBookGroup) {
  if (isBookGroup == nullptr) {
    return E_FAIL;
  }
  *isBookGroup = m_bookGroup ? TRUE : FALSE;
  return S_OK;
}

HRESULT PackageResultList::SetBookGroup(LONG isBookGroup) {
  // Any non-zero value counts as true, and IsBookGroup then answers TRUE rather than the number
  // given.
  m_bookGroup = isBookGroup != 0;
  return S_OK;
}

} // namespace library
