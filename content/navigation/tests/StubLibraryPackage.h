/*
 * Gives a test fake a complete set of overrides, so that it overrides just the calls it cares
 * about. An unanswered call fails with E_NOTIMPL and leaves its out-parameters as the caller set
 * them, so a result is meaningful only after the HRESULT has been checked. No method here keeps
 * state.
 */
#pragma once
// A library package whose every method answers E_NOTIMPL: the fakes of the content tests derive
// from it and answer only what their tests read.

#include "content/library/ILibraryPackage.h"
#include "platform/com/ComObject.h"

namespace navigation::testing {

// Since every method is marked override, a signature changed in the interface stops this class
// from compiling instead of leaving a stale method behind.
class StubLibraryPackage : public com::ComObject<ILibraryPackage> {
 public:
  HRESULT Initialise(ILibraryPackagePopulator*, BSTR) override { return E_NOTIMPL; }
  HRESULT GetGUID(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPackageTitle(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPackageTitleAppendFormat(BSTR*) override { return E_NOTIMPL; }
  // A failure, not a count of zero: a fake whose test walks pages has to answer this as well as
  // the page getters.
  HRESULT GetPageCount(INT*) override { return E_NOTIMPL; }
  HRESULT GetPageTitle(INT, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPageFilename(INT, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetFirstPageURL(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetAuthor(VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetInstrument(VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetArtist(VARIANT*) override { return E_NOTIMPL; }
  // The flag getters fail too, which differs from answering "no": the caller's LONG keeps its
  // earlier value.
  HRESULT IsPublicDomain(LONG*) override { return E_NOTIMPL; }
  HRESULT IsPurchased(LONG*) override { return E_NOTIMPL; }
  HRESULT IsSong(LONG*) override { return E_NOTIMPL; }
  HRESULT IsBook(LONG*) override { return E_NOTIMPL; }
  HRESULT GetPurchaseURL(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetWebsiteURL(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPublisher(VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetCopyright(VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetSummary(VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetDifficulty(VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetBookInfo(BSTR*, INT*) override { return E_NOTIMPL; }
  HRESULT GetPriceFromServer(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetSortableFirstAuthorName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetSortableFirstArtistName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPackageCode(BSTR*) override { return E_NOTIMPL; }
  HRESULT AddPageInfo(BSTR, BSTR) override { return E_NOTIMPL; }
  // Nothing is stored, so a value set here cannot be read back through a getter.
  HRESULT SetProperty(INT, BSTR) override { return E_NOTIMPL; }
  HRESULT ClearProperty(INT) override { return E_NOTIMPL; }
  HRESULT RefreshPropertyCache() override { return E_NOTIMPL; }
  HRESULT SetNerbProperty(BSTR, VARIANT) override { return E_NOTIMPL; }
};

} // namespace navigation::testing
