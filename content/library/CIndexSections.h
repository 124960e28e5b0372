#pragma once
// The eight sections of the library index, one per index file, as the index engine holds them.

#include "content/library/CArtistIndex.h"
#include "content/library/CBookList.h"
#include "content/library/CClassificationIndex.h"
#include "content/library/CKeywordIndex.h"
#include "content/library/CPackageList.h"
#include "content/library/CPublicDomainList.h"
#include "content/library/CUrlTitleIndex.h"

namespace library {

struct CIndexSections {
  explicit CIndexSections(CListreaderProxy& catalogue) : packageList(catalogue) {}

  CPackageList packageList;
  CClassificationIndex groupIndex;
  CKeywordIndex keywordIndex;
  CKeywordIndex searchIndex;
  CBookList bookList;
  CPublicDomainList publicDomainList;
  CArtistIndex artistIndex;
  CUrlTitleIndex urlTitles;
};

} // namespace library
