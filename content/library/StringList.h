#pragma once
// The string list object (class StringList, interface IStringList): strings in the order
// added, duplicates and empty strings kept, and one cursor. [any thread; no lock]

#include "content/library/IStringList.h"
#include "platform/com/ComObject.h"

#include <string>
#include <vector>

namespace library {

class StringList final : public com::ComObject<IStringList> {
 public:
  /// A new empty list with one reference in `list`. E_POINTER for null, E_OUTOFMEMORY.
  static HRESULT Create(IStringList** list);
  /// A new list of `texts`, in order, with one reference in `list`. E_POINTER, E_OUTOFMEMORY.
  static HRESULT CreateFrom(const std::vector<std::u16string>& texts, IStringList** list);

  HRESULT Reset() override;
  HRESULT MoreAvailable(LONG* moreAvailable) override;
  HRESULT CurrentItem(BSTR* item) override;
  HRESULT Next() override;
  HRESULT IsEmpty(LONG* empty) override;
  HRESULT Add(BSTR item) override;
  HRESULT AddSentence(BSTR sentence) override;

  /// Appends a string as it is (the library's own callers, whose texts hold no null).
  void Append(std::wstring text);

 private:
  std::vector<std::wstring> m_strings;
  std::size_t m_cursor = 0;
};

/// The strings of `list` from its cursor on (MoreAvailable, CurrentItem, Next), until a call
/// fails. [any thread]
std::vector<std::u16string> ReadRemainingStrings(IStringList* list);

} // namespace library
