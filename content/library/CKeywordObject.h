#pragma once
// The keyword object (class Keyword, interface IKeyword) over one keyword record. Made only
// inside the library; the indexes and classifications share objects by reference.
// [any thread; no lock: one iteration at a time per object]

#include "content/library/CKeyword.h"
#include "content/library/IKeyword.h"
#include "platform/com/ComObject.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace library {

class CKeywordObject final : public com::ComObject<IKeyword> {
 public:
  /// A keyword of the text (lower-cased). Throws std::bad_alloc.
  static com::ComPtr<CKeywordObject> CreateWithText(std::u16string_view text);
  /// A keyword with the record's text and, through AddPackage, the texts of its places.
  static com::ComPtr<CKeywordObject> CreateFromRecord(const CKeyword& record);

  /// The record (read it and change it only where the owner's lock allows).
  CKeyword& Record() { return m_keyword; }
  const CKeyword& Record() const { return m_keyword; }

  HRESULT GetKeyword(BSTR* keyword) override;
  HRESULT SetKeyword(BSTR keyword) override;
  HRESULT GetPackageCount(LONG* count) override;
  HRESULT ResetIterator() override;
  HRESULT MoreAvailable(LONG* more) override;
  HRESULT GetNextAssoc(BSTR* url, BSTR* title) override;
  HRESULT GetNextAssocIndices(LONG* url, LONG* title) override;
  HRESULT Add(IKeyword* other) override;
  HRESULT AddPackage(BSTR url, BSTR title) override;
  HRESULT AddPackageIndices(LONG url, LONG title) override;
  HRESULT FindURL(BSTR url, BSTR* title) override;
  HRESULT HasUrl(BSTR url, LONG* found) override;
  HRESULT Trace() override { return S_OK; }

 private:
  CKeyword m_keyword;
  /// The places of the running iteration, taken at ResetIterator, and the next one's index.
  std::vector<std::pair<std::int32_t, std::int32_t>> m_iteration;
  std::size_t m_position = 0;
};

/// Merges `other` into `into` by texts (IKeyword Add); both may be any IKeyword.
HRESULT MergeKeyword(CKeyword& into, IKeyword* other);

} // namespace library
