/*
 * Wraps one keyword record as a COM object, converting between BSTRs and the record's texts and
 * letting callers step through its places. A place is a pair of numbers into the shared URL and
 * title table, and its texts are looked up there when needed. ResetIterator starts a pass, and
 * MoreAvailable and both GetNext methods share its single position.
 */
#include "content/library/CKeywordObject.h"

#include "content/library/CUrlTitleIndex.h"
#include "content/library/LibraryText.h"
#include "platform/com/Border.h"

namespace library {

namespace {

// Without a shared table the text is empty, which a caller cannot tell from an entry that has no
// text.
std::u16string SharedTableText(bool url, std::int32_t number) {
  std::u16string text;
  if (CUrlTitleIndex* table = SharedUrlTitleTable()) {
    url ? table->UrlAt(number, text) : table->TitleAt(number, text);
  }
  return text;
}

} // namespace

com::ComPtr<CKeywordObject> CKeywordObject::CreateWithText(std::u16string_view text) {
  com::ComPtr<CKeywordObject> keyword = com::MakeObject<CKeywordObject>();
  keyword->m_keyword.SetText(text);
  return keyword;
}

com::ComPtr<CKeywordObject> CKeywordObject::CreateFromRecord(const CKeyword& record) {
  com::ComPtr<CKeywordObject> keyword = CreateWithText(record.Text());
  // The numbers are turned back into texts and added anew, so the shared table must be there for
  // the places to keep their texts.
  for (const auto& [url, title] : record.Associations()) {
    keyword->m_keyword.AddPackage(SharedTableText(true, url), SharedTableText(false, title));
  }
  return keyword;
}

HRESULT CKeywordObject::GetKeyword(BSTR* keyword) {
  if (keyword == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] { *keyword = ToBstr(m_keyword.Text()); });
}

HRESULT CKeywordObject::SetKeyword(BSTR keyword) {
  return com::CallAtBorder([&] { m_keyword.SetText(FromBstr(keyword)); });
}

HRESULT CKeywordObject::GetPackageCount(LONG* count) {
  if (count == nullptr) {
    return E_FAIL;
  }
  *count = static_cast<LONG>(m_keyword.Count());
  return S_OK;
}

HRESULT CKeywordObject::ResetIterator() {
  return com::CallAtBorder([&] {
    // Stepping reads m_iteration and not the record, so a caller must reset before the first step.
    m_iteration = m_keyword.Associations();
    m_position = 0;
  });
}

HRESULT CKeywordObject::MoreAvailable(LONG* more) {
  if (more == nullptr) {
    return E_FAIL;
  }
  *more = m_position < m_iteration.size() ? TRUE : FALSE;
  return S_OK;
}

HRESULT CKeywordObject::GetNextAssoc(BSTR* url, BSTR* title) {
  if (url == nullptr || title == nullptr || m_position >= m_iteration.size()) {
    return E_FAIL;
  }
  // The position moves on before the conversion, so a place whose conversion fails is not offered
  // again.
  const std::pair<std::int32_t, std::int32_t> place = m_iteration[m_position++];
  return com::CallAtBorder([&] {
    *url = ToBstr(SharedTableText(true, place.first));
    *title = ToBstr(SharedTableText(false, place.second));
  });
}

HRESULT CKeywordObject::GetNextAssocIndices(LONG* url, LONG* title) {
  if (url == nullptr || title == nullptr || m_position >= m_iteration.size()) {
    return E_FAIL;
  }
  const auto [urlNumber, titleNumber] = m_iteration[m_position++];
  // A pair with a missing number is refused but already passed. With (4, 7), (5, -1), (6, 8) the
  // second call fails and the third gives 6 and 8.
  if (urlNumber == -1 || titleNumber == -1) {
    return E_FAIL;
  }
  *url = urlNumber;
  *title = titleNumber;
  return S_OK;
}

// Reads `other` through its interface alone, so places travel as texts. This uses up the iteration
// of `other`, and a failing step ends the loop with the places merged so far kept.
HRESULT MergeKeyword(CKeyword& into, IKeyword* other) {
  if (other == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    other->ResetIterator();
    LONG more = FALSE;
    while (SUCCEEDED(other->MoreAvailable(&more)) && more) {
      BSTR url = nullptr;
      BSTR title = nullptr;
      if (FAILED(other->GetNextAssoc(&url, &title))) {
        break;
      }
      const std::u16string urlText = FromBstr(url);
      const std::u16string titleText = FromBstr(title);
      // The strings are this function's to free once converted, and they go before MergePlace so
      // that an exception there cannot leak them.
      SysFreeString(url);
      SysFreeString(title);
      into.MergePlace(urlText, titleText);
    }
  });
}

HRESULT CKeywordObject::Add(IKeyword* other) { return MergeKeyword(m_keyword, other); }

HRESULT CKeywordObject::AddPackage(BSTR url, BSTR title) {
  return com::CallAtBorder([&] { m_keyword.AddPackage(FromBstr(url), FromBstr(title)); });
}

// The numbers are passed on without a lookup here, so they must already belong to the shared
// table.
HRESULT CKeywordObject::AddPackageIndices(LONG url, LONG title) {
  return com::CallAtBorder([&] { m_keyword.SetAssociation(url, title); });
}

HRESULT CKeywordObject::FindURL(BSTR url, BSTR* title) {
  if (title == nullptr) {
    return E_FAIL;
  }
  // The stated return type lets the lambda report a missing URL as E_FAIL, with `title` left
  // untouched.
  return com::CallAtBorder([&]() -> HRESULT {
    std::u16string found;
    if (!m_keyword.FindURL(FromBstr(url), found)) {
      return E_FAIL;
    }
    *title = ToBstr(found);
    return S_OK;
  });
}

HRESULT CKeywordObject::HasUrl(BSTR url, LONG* found) {
  if (found == nullptr) {
    return E_FAIL;
  }
  // Unlike FindURL, a missing URL is an ordinary answer here: FALSE in `found`, not a failure.
  return com::CallAtBorder([&] { *found = m_keyword.HasUrl(FromBstr(url)) ? TRUE : FALSE; });
}

} // namespace library
