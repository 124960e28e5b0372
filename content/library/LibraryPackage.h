#pragma once
// The package object (class LibraryPackage, interface ILibraryPackage): numbered properties
// (0 title, 1 first page URL, 2 public domain, 3 purchased, 4 song, 5 book, 6 purchase URL,
// 7 web-site URL, 8 book name, 9 chapter, 10 price, 11 list title, 12 package code, 13 pages
// filled), the pages, and keyword properties by XPath key, all filled by the library's
// populator. Flags read as true only when exactly "1". One lock per object guards the maps
// and lists; it is never held while the populator runs, since the populator calls back.
// [any thread]

#include "content/library/ILibraryPackage.h"
#include "platform/com/ComObject.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace library {

/// The numbered property keys.
enum PackageProperty : INT {
  kPropertyTitle = 0,
  kPropertyFirstPageUrl = 1,
  kPropertyPublicDomain = 2,
  kPropertyPurchased = 3,
  kPropertySong = 4,
  kPropertyBook = 5,
  kPropertyPurchaseUrl = 6,
  kPropertyWebsiteUrl = 7,
  kPropertyBookName = 8,
  kPropertyChapter = 9,
  kPropertyPrice = 10,
  kPropertyListTitle = 11,
  kPropertyPackageCode = 12,
  kPropertyPagesFilled = 13,
};

/// The keys of the keyword properties the getters read.
inline constexpr char16_t kAuthorKey[] = u"Nerb:Author";
inline constexpr char16_t kInstrumentKey[] = u"Nerb:Keyword[@ClassificationCode='Instrument']";
inline constexpr char16_t kArtistKey[] = u"Nerb:Keyword[@ClassificationCode='Artist']";
inline constexpr char16_t kPublisherKey[] = u"Nerb:Publisher";
inline constexpr char16_t kCopyrightKey[] = u"Nerb:CopyrightNotice/Nerb:CopyrightClause";
inline constexpr char16_t kSummaryKey[] = u"Nerb:Summary";
inline constexpr char16_t kDifficultyKey[] = u"Nerb:Keyword[@ClassificationCode='Difficulty']";

class LibraryPackage final : public com::ComObject<ILibraryPackage> {
 public:
  LibraryPackage() = default;
  ~LibraryPackage() override;

  HRESULT Initialise(ILibraryPackagePopulator* populator, BSTR guid) override;
  HRESULT GetGUID(BSTR* guid) override;
  HRESULT GetPackageTitle(BSTR* title) override;
  HRESULT GetPackageTitleAppendFormat(BSTR* title) override;
  HRESULT GetPageCount(INT* count) override;
  HRESULT GetPageTitle(INT page, BSTR* title) override;
  HRESULT GetPageFilename(INT page, BSTR* fileName) override;
  HRESULT GetFirstPageURL(BSTR* url) override;
  HRESULT GetAuthor(VARIANT* author) override;
  HRESULT GetInstrument(VARIANT* instrument) override;
  HRESULT GetArtist(VARIANT* artist) override;
  HRESULT IsPublicDomain(LONG* isPublicDomain) override;
  HRESULT IsPurchased(LONG* isPurchased) override;
  HRESULT IsSong(LONG* isSong) override;
  HRESULT IsBook(LONG* isBook) override;
  HRESULT GetPurchaseURL(BSTR* url) override;
  HRESULT GetWebsiteURL(BSTR* url) override;
  HRESULT GetPublisher(VARIANT* publisher) override;
  HRESULT GetCopyright(VARIANT* copyright) override;
  HRESULT GetSummary(VARIANT* summary) override;
  HRESULT GetDifficulty(VARIANT* difficulty) override;
  HRESULT GetBookInfo(BSTR* bookName, INT* chapter) override;
  HRESULT GetPriceFromServer(BSTR* price) override;
  HRESULT GetSortableFirstAuthorName(BSTR* name) override;
  HRESULT GetSortableFirstArtistName(BSTR* name) override;
  HRESULT GetPackageCode(BSTR* code) override;
  HRESULT AddPageInfo(BSTR pageTitle, BSTR pageFileName) override;
  HRESULT SetProperty(INT key, BSTR value) override;
  HRESULT ClearProperty(INT key) override;
  HRESULT RefreshPropertyCache() override;
  HRESULT SetNerbProperty(BSTR key, VARIANT value) override;

 private:
  std::optional<std::u16string> Property(INT key) const;
  /// Copy of property `key`; E_FAIL for a null output or an absent key.
  HRESULT CopyProperty(INT key, BSTR* out) const;
  /// 0 into `out`, then 1 when the key holds "1"; E_FAIL when the key is absent.
  HRESULT ReadFlag(INT key, LONG* out) const;
  HRESULT ReadVariantProperty(const char16_t* key, VARIANT* out);
  HRESULT SortableFirstName(HRESULT (LibraryPackage::*getter)(VARIANT*), BSTR* name);
  com::ComPtr<ILibraryPackagePopulator> Populator() const;

  mutable std::mutex m_lock;
  com::ComPtr<ILibraryPackagePopulator> m_populator;
  std::wstring m_guid;
  std::map<INT, std::u16string> m_properties;
  std::vector<std::u16string> m_pageTitles;
  std::vector<std::u16string> m_pageFileNames;
  std::map<std::u16string, VARIANT> m_variants;
};

} // namespace library
