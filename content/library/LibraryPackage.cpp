/*
 * Caches one package's data: texts by number, VARIANTs by keyword, and two page lists that share
 * an index. Initialise binds the GUID and the populator, which then fills this same object through
 * SetProperty, AddPageInfo and SetNerbProperty; the getters hand out copies. A missing keyword
 * property is requested on first read, the price on each read. m_lock guards the data and is
 * released before a call to the populator, since the setters it uses take that lock.
 */
#include "content/library/LibraryPackage.h"

#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/library/PackageTexts.h"
#include "platform/com/Border.h"

#include <cwchar>

namespace library {

namespace {

// Destroying a VARIANT does not free the string or array it holds, so each is cleared before the
// map is emptied.
void ClearVariants(std::map<std::u16string, VARIANT>& variants) {
  for (auto& [key, value] : variants) {
    VariantClear(&value);
  }
  variants.clear();
}

} // namespace

LibraryPackage::~LibraryPackage() { ClearVariants(m_variants); }

// The returned pointer holds a reference, so the populator can be called without the lock.
com::ComPtr<ILibraryPackagePopulator> LibraryPackage::Populator() const {
  std::lock_guard lock(m_lock);
  return m_populator;
}

std::optional<std::u16string> LibraryPackage::Property(INT key) const {
  std::lock_guard lock(m_lock);
  const auto found = m_properties.find(key);
  if (found == m_properties.end()) {
    return std::nullopt;
  }
  return found->second;
}

HRESULT LibraryPackage::CopyProperty(INT key, BSTR* out) const {
  if (out == nullptr) {
    return E_FAIL;
  }
  const std::optional<std::u16string> value = Property(key);
  return value ? HandOutText(*value, out) : E_FAIL;
}

// Just the text "1" reads as 1: "true" or "01" give 0 with S_OK, while an absent property gives 0
// with E_FAIL.
HRESULT LibraryPackage::ReadFlag(INT key, LONG* out) const {
  if (out == nullptr) {
    return E_FAIL;
  }
  *out = FALSE;
  const std::optional<std::u16string> value = Property(key);
  if (!value) {
    return E_FAIL;
  }
  *out = *value == u"1" ? TRUE : FALSE;
  return S_OK;
}

HRESULT LibraryPackage::Initialise(ILibraryPackagePopulator* populator, BSTR guid) {
  if (populator == nullptr || guid == nullptr) {
    return E_FAIL;
  }
  {
    // The GUID and populator are stored first, so a populator that asks this object for its GUID
    // gets it; the block ends the lock before that call.
    std::lock_guard lock(m_lock);
    m_guid.assign(guid, SysStringLen(guid));
    m_populator = com::ComPtr<ILibraryPackagePopulator>(populator);
  }
  return populator->PopulatePackageInfo(this);
}

HRESULT LibraryPackage::GetGUID(BSTR* guid) {
  if (guid == nullptr) {
    return E_FAIL;
  }
  std::lock_guard lock(m_lock);
  *guid = SysAllocStringLen(m_guid.data(), static_cast<UINT>(m_guid.size()));
  // A null string is a failure just when there was text to copy.
  return *guid != nullptr || m_guid.empty() ? S_OK : E_OUTOFMEMORY;
}

HRESULT LibraryPackage::GetPackageTitle(BSTR* title) {
  if (title == nullptr) {
    return E_FAIL;
  }
  const std::optional<std::u16string> value = Property(kPropertyTitle);
  if (!value) {
    return E_FAIL;
  }
  const HRESULT hr = HandOutText(*value, title);
  return FAILED(hr) ? hr : value->empty() ? E_FAIL : S_OK;
}

HRESULT LibraryPackage::GetPackageTitleAppendFormat(BSTR* title) {
  if (title == nullptr) {
    return E_FAIL;
  }
  LONG book = FALSE;
  const HRESULT bookResult = IsBook(&book);
  if (SUCCEEDED(bookResult) && book != FALSE) {
    return GetPackageTitle(title);
  }
  // Also tried when the book flag is absent, since a failed IsBook counts as no book.
  if (const std::optional<std::u16string> value = Property(kPropertyListTitle)) {
    return HandOutText(*value, title);
  }
  return bookResult;
}

HRESULT LibraryPackage::GetPageCount(INT* count) {
  // The property marks the page list as complete; with it set, an empty list answers 0 with S_OK
  // instead of E_FAIL.
  if (count == nullptr || !Property(kPropertyPagesFilled)) {
    return E_FAIL;
  }
  std::lock_guard lock(m_lock);
  *count = static_cast<INT>(m_pageTitles.size());
  return S_OK;
}

HRESULT LibraryPackage::GetPageTitle(INT page, BSTR* title) {
  if (title == nullptr || !Property(kPropertyPagesFilled)) {
    return E_FAIL;
  }
  // Held until the text is copied, because AddPageInfo may move the strings as the list grows.
  std::lock_guard lock(m_lock);
  if (page < 0 || static_cast<std::size_t>(page) >= m_pageTitles.size()) {
    return E_FAIL;
  }
  return HandOutText(m_pageTitles[static_cast<std::size_t>(page)], title);
}

HRESULT LibraryPackage::GetPageFilename(INT page, BSTR* fileName) {
  if (fileName == nullptr || !Property(kPropertyPagesFilled)) {
    return E_FAIL;
  }
  std::lock_guard lock(m_lock);
  if (page < 0 || static_cast<std::size_t>(page) >= m_pageFileNames.size()) {
    return E_FAIL;
  }
  return HandOutText(m_pageFileNames[static_cast<std::size_t>(page)], fileName);
}

HRESULT LibraryPackage::GetFirstPageURL(BSTR* url) { return CopyProperty(kPropertyFirstPageUrl, url); }
HRESULT LibraryPackage::GetPurchaseURL(BSTR* url) { return CopyProperty(kPropertyPurchaseUrl, url); }
HRESULT LibraryPackage::GetWebsiteURL(BSTR* url) { return CopyProperty(kPropertyWebsiteUrl, url); }
HRESULT LibraryPackage::GetPackageCode(BSTR* code) { return CopyProperty(kPropertyPackageCode, code); }

// Looks in the cache, asks the populator once when the key is missing, and looks again; that
// second look, not the populator's result, decides between S_OK and E_FAIL. A stored value that
// cannot be copied comes back as VT_ERROR with the failure in scode, still under S_OK, so callers
// must check the type.
HRESULT LibraryPackage::ReadVariantProperty(const char16_t* key, VARIANT* out) {
  if (out == nullptr) {
    return E_FAIL;
  }
  const std::u16string name(key);
  auto copyStored = [&](VARIANT& copy) {
    std::lock_guard lock(m_lock);
    const auto found = m_variants.find(name);
    if (found == m_variants.end()) {
      return false;
    }
    const HRESULT hr = VariantCopy(&copy, &found->second);
    if (FAILED(hr)) {
      copy = VARIANT{};
      copy.vt = VT_ERROR;
      copy.scode = hr;
    }
    return true;
  };
  VARIANT copy{};
  if (!copyStored(copy)) {
    if (com::ComPtr<ILibraryPackagePopulator> populator = Populator()) {
      com::CallAtBorder([&] { return populator->PopulateNerbProperty(this, OwnedBstr(name).Get()); });
    }
    if (!copyStored(copy)) {
      return E_FAIL;
    }
  }
  // Frees what the caller's VARIANT held, so it must be initialised before the call. The plain
  // assignment then hands over ownership, which is why `copy` is not cleared.
  VariantClear(out);
  *out = copy;
  return S_OK;
}

HRESULT LibraryPackage::GetAuthor(VARIANT* author) { return ReadVariantProperty(kAuthorKey, author); }
HRESULT LibraryPackage::GetInstrument(VARIANT* instrument) {
  return ReadVariantProperty(kInstrumentKey, instrument);
}
HRESULT LibraryPackage::GetArtist(VARIANT* artist) { return ReadVariantProperty(kArtistKey, artist); }
HRESULT LibraryPackage::GetPublisher(VARIANT* publisher) {
  return ReadVariantProperty(kPublisherKey, publisher);
}
HRESULT LibraryPackage::GetCopyright(VARIANT* copyright) {
  return ReadVariantProperty(kCopyrightKey, copyright);
}
HRESULT LibraryPackage::GetSummary(VARIANT* summary) { return ReadVariantProperty(kSummaryKey, summary); }
HRESULT LibraryPackage::GetDifficulty(VARIANT* difficulty) {
  return ReadVariantProperty(kDifficultyKey, difficulty);
}

HRESULT LibraryPackage::IsPublicDomain(LONG* isPublicDomain) {
  return ReadFlag(kPropertyPublicDomain, isPublicDomain);
}

HRESULT LibraryPackage::IsPurchased(LONG* isPurchased) {
  if (isPurchased == nullptr) {
    return E_FAIL;
  }
  // Relies on ReadFlag writing FALSE before it looks the property up.
  ReadFlag(kPropertyPurchased, isPurchased);
  return S_OK;
}

HRESULT LibraryPackage::IsSong(LONG* isSong) { return ReadFlag(kPropertySong, isSong); }
HRESULT LibraryPackage::IsBook(LONG* isBook) { return ReadFlag(kPropertyBook, isBook); }

HRESULT LibraryPackage::GetBookInfo(BSTR* bookName, INT* chapter) {
  if (bookName == nullptr || chapter == nullptr) {
    return E_FAIL;
  }
  // Both properties must be present. A chapter text of " 12b" gives 12, and "x" gives 0.
  const std::optional<std::u16string> name = Property(kPropertyBookName);
  const std::optional<std::u16string> number = Property(kPropertyChapter);
  if (!name || !number) {
    return E_FAIL;
  }
  // Leading white space, a sign and decimal digits, as the C library reads a number.
  const std::wstring wide(number->begin(), number->end());
  *chapter = static_cast<INT>(std::wcstol(wide.c_str(), nullptr, 10));
  return HandOutText(*name, bookName);
}

HRESULT LibraryPackage::GetPriceFromServer(BSTR* price) {
  if (price == nullptr) {
    return E_FAIL;
  }
  if (com::ComPtr<ILibraryPackagePopulator> populator = Populator()) {
    const HRESULT hr = populator->PopulatePrice(this);
    if (FAILED(hr)) {
      return hr;
    }
  }
  std::optional<std::u16string> value;
  {
    std::lock_guard lock(m_lock);
    // Looks up and adds in one step: `added` is true when no price was stored, and an empty text
    // is then filed. The next call finds that entry and hands out an empty text instead of null.
    const auto [entry, added] = m_properties.try_emplace(kPropertyPrice);
    if (!added) {
      value = entry->second;
    }
  }
  if (!value) {
    // A price the populator did not set reads as the null string, and stays empty.
    *price = nullptr;
    return S_OK;
  }
  return HandOutText(*value, price);
}

HRESULT LibraryPackage::SortableFirstName(HRESULT (LibraryPackage::*getter)(VARIANT*), BSTR* name) {
  if (name == nullptr) {
    return E_FAIL;
  }
  VARIANT value{};
  const HRESULT hr = (this->*getter)(&value);
  const std::vector<std::u16string> names = ReadStringArray(value);
  // Cleared before the result is tested, so every return path frees the array; `names` holds its
  // own copies.
  VariantClear(&value);
  if (SUCCEEDED(hr) && !names.empty()) {
    const HRESULT made = HandOutText(MakeSortableName(names.front()), name);
    if (FAILED(made)) {
      return made;
    }
  }
  return hr;
}

HRESULT LibraryPackage::GetSortableFirstAuthorName(BSTR* name) {
  return SortableFirstName(&LibraryPackage::GetAuthor, name);
}

HRESULT LibraryPackage::GetSortableFirstArtistName(BSTR* name) {
  return SortableFirstName(&LibraryPackage::GetArtist, name);
}

HRESULT LibraryPackage::AddPageInfo(BSTR pageTitle, BSTR pageFileName) {
  if (pageTitle == nullptr || pageFileName == nullptr) {
    return S_OK;
  }
  return com::CallAtBorder([&] {
    // One lock spans both appends, so a title and its file name get the same index.
    std::lock_guard lock(m_lock);
    m_pageTitles.push_back(FromBstrUpToNull(pageTitle));
    m_pageFileNames.push_back(FromBstrUpToNull(pageFileName));
  });
}

HRESULT LibraryPackage::SetProperty(INT key, BSTR value) {
  return com::CallAtBorder([&] {
    std::lock_guard lock(m_lock);
    m_properties[key] = FromBstrUpToNull(value);
  });
}

// Clearing kPropertyPagesFilled makes the page getters fail although the lists stay.
HRESULT LibraryPackage::ClearProperty(INT key) {
  std::lock_guard lock(m_lock);
  m_properties.erase(key);
  return S_OK;
}

HRESULT LibraryPackage::RefreshPropertyCache() {
  com::ComPtr<ILibraryPackagePopulator> populator;
  {
    std::lock_guard lock(m_lock);
    // AddPageInfo appends, so without emptying the lists a refill of 3 pages would leave 6. The
    // GUID and populator stay bound.
    m_properties.clear();
    m_pageTitles.clear();
    m_pageFileNames.clear();
    ClearVariants(m_variants);
    populator = m_populator;
  }
  if (populator) {
    populator->PopulatePackageInfo(this);
  }
  return S_OK;
}

HRESULT LibraryPackage::SetNerbProperty(BSTR key, VARIANT value) {
  return com::CallAtBorder([&] {
    // The caller keeps its value, so a deep copy is stored. A failed copy is filed as VT_ERROR,
    // and later reads find that entry without asking the populator again.
    VARIANT copy{};
    const HRESULT hr = VariantCopy(&copy, &value);
    if (FAILED(hr)) {
      copy = VARIANT{};
      copy.vt = VT_ERROR;
      copy.scode = hr;
    }
    std::lock_guard lock(m_lock);
    VARIANT& stored = m_variants[FromBstr(key)];
    // Frees the value being replaced; a new map entry starts as VT_EMPTY, for which this does
    // nothing.
    VariantClear(&stored);
    stored = copy;
  });
}

} // namespace library
