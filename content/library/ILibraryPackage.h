#pragma once
// One package as the package library sees it: a cache of numbered and keyword properties that
// the library's populator fills (title, pages, flags, URLs, book information, price), shared
// by every caller that asks for the same GUID. Strings handed out are new copies for the
// caller; flags are 0 or 1. [any thread; one lock per object]

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

struct ILibraryPackagePopulator;

struct ILibraryPackage : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{A7FD235B-6026-4EAA-9E33-68BA60DCCD9E}");

  /// Binds the GUID and the populator, then has the populator fill the object; its result.
  virtual HRESULT Initialise(ILibraryPackagePopulator* populator, BSTR guid) = 0;
  virtual HRESULT GetGUID(BSTR* guid) = 0;
  /// Property 0; E_FAIL when absent, or when empty (the empty copy is still written).
  virtual HRESULT GetPackageTitle(BSTR* title) = 0;
  /// A book's own title, else property 11 (see LibraryPackage).
  virtual HRESULT GetPackageTitleAppendFormat(BSTR* title) = 0;
  /// The pages; E_FAIL until the page list was filled (property 13).
  virtual HRESULT GetPageCount(INT* count) = 0;
  virtual HRESULT GetPageTitle(INT page, BSTR* title) = 0;
  virtual HRESULT GetPageFilename(INT page, BSTR* fileName) = 0;
  virtual HRESULT GetFirstPageURL(BSTR* url) = 0;
  /// Keyword properties as VT_ARRAY|VT_BSTR; a missing one is fetched from the populator.
  virtual HRESULT GetAuthor(VARIANT* author) = 0;
  virtual HRESULT GetInstrument(VARIANT* instrument) = 0;
  virtual HRESULT GetArtist(VARIANT* artist) = 0;
  virtual HRESULT IsPublicDomain(LONG* isPublicDomain) = 0;
  /// 0 with S_OK when the purchased flag is absent.
  virtual HRESULT IsPurchased(LONG* isPurchased) = 0;
  virtual HRESULT IsSong(LONG* isSong) = 0;
  virtual HRESULT IsBook(LONG* isBook) = 0;
  virtual HRESULT GetPurchaseURL(BSTR* url) = 0;
  virtual HRESULT GetWebsiteURL(BSTR* url) = 0;
  virtual HRESULT GetPublisher(VARIANT* publisher) = 0;
  virtual HRESULT GetCopyright(VARIANT* copyright) = 0;
  virtual HRESULT GetSummary(VARIANT* summary) = 0;
  virtual HRESULT GetDifficulty(VARIANT* difficulty) = 0;
  /// Properties 8 and 9 (the chapter read as a decimal number, 0 when there is none).
  virtual HRESULT GetBookInfo(BSTR* bookName, INT* chapter) = 0;
  /// Asks the populator for the price on every call, then answers property 10.
  virtual HRESULT GetPriceFromServer(BSTR* price) = 0;
  /// MakeSortableName of the first author (artist); the output is left alone without one.
  virtual HRESULT GetSortableFirstAuthorName(BSTR* name) = 0;
  virtual HRESULT GetSortableFirstArtistName(BSTR* name) = 0;
  virtual HRESULT GetPackageCode(BSTR* code) = 0;
  /// Appends one page when both texts are given.
  virtual HRESULT AddPageInfo(BSTR pageTitle, BSTR pageFileName) = 0;
  virtual HRESULT SetProperty(INT key, BSTR value) = 0;
  virtual HRESULT ClearProperty(INT key) = 0;
  /// Empties the object and has the populator fill it again.
  virtual HRESULT RefreshPropertyCache() = 0;
  virtual HRESULT SetNerbProperty(BSTR key, VARIANT value) = 0;

 protected:
  ~ILibraryPackage() = default;
};

/// The package library's second interface: fills package objects on their request. Each
/// method answers E_FAIL for a null package or a library that was cleaned up.
struct ILibraryPackagePopulator : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{4DC6F0C8-6DE4-4CD8-864E-EEF15F636BC1}");

  /// Property 3 from the public-domain flag or the package's installed configuration.
  virtual HRESULT PopulatePurchasedStatus(ILibraryPackage* package) = 0;
  /// Properties 8 and 9.
  virtual HRESULT PopulateBookInfo(ILibraryPackage* package) = 0;
  /// Every numbered property and the pages.
  virtual HRESULT PopulatePackageInfo(ILibraryPackage* package) = 0;
  /// The keyword property `property` (an XPath below the package's catalogue node).
  virtual HRESULT PopulateNerbProperty(ILibraryPackage* package, BSTR property) = 0;
  /// Property 10 from the web service.
  virtual HRESULT PopulatePrice(ILibraryPackage* package) = 0;

 protected:
  ~ILibraryPackagePopulator() = default;
};

namespace library {
/// The class of package objects (made only by the library, not registered for creation).
inline constexpr CLSID kClsidLibraryPackage = com::GuidLiteral("{445E19AC-6DD5-4A1D-8F23-C82545E0C24A}");
} // namespace library
