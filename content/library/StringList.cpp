/*
 * Keeps strings in one vector and hands them out through a single cursor, which Reset,
 * MoreAvailable, CurrentItem and Next share. Both ways of adding, Append (behind Add) and
 * AddSentence, push to the end and put the cursor back at the first string, so a walk in progress
 * starts over after an addition. Steps that build or copy strings for a caller run inside
 * com::CallAtBorder.
 */
#include "content/library/StringList.h"

#include "content/library/SplitIntoWords.h"
#include "platform/com/Border.h"
#include "platform/com/WideText.h"

#include <cwchar>

namespace library {

HRESULT StringList::Create(IStringList** list) {
  if (list == nullptr) {
    return E_POINTER;
  }
  *list = nullptr;
  return com::CallAtBorder([&] {
    com::ComPtr<StringList> made = com::MakeObject<StringList>();
    *list = made.Detach();
  });
}

HRESULT StringList::CreateFrom(const std::vector<std::u16string>& texts, IStringList** list) {
  if (list == nullptr) {
    return E_POINTER;
  }
  *list = nullptr;
  return com::CallAtBorder([&] {
    com::ComPtr<StringList> made = com::MakeObject<StringList>();
    for (const std::u16string& text : texts) {
      made->m_strings.push_back(com::FromUtf16(text));
    }
    *list = made.Detach();
  });
}

// Moves the list's own cursor: after a full read it stands past the last string, and a second call
// returns nothing until Reset or an addition.
std::vector<std::u16string> ReadRemainingStrings(IStringList* list) {
  std::vector<std::u16string> items;
  LONG more = FALSE;
  while (SUCCEEDED(list->MoreAvailable(&more)) && more != FALSE) {
    BSTR item = nullptr;
    if (FAILED(list->CurrentItem(&item))) {
      break;
    }
    // A null BSTR counts as an empty string. The length comes from SysStringLen, so a null
    // character inside the text does not cut it.
    items.push_back(item ? com::ToUtf16(std::wstring_view(item, SysStringLen(item))) : std::u16string());
    SysFreeString(item);
    if (FAILED(list->Next())) {
      break;
    }
  }
  return items;
}

HRESULT StringList::Reset() {
  m_cursor = 0;
  return S_OK;
}

HRESULT StringList::MoreAvailable(LONG* moreAvailable) {
  if (moreAvailable == nullptr) {
    return E_FAIL;
  }
  *moreAvailable = m_cursor < m_strings.size() ? 1 : 0;
  return S_OK;
}

// On success the caller owns the BSTR and must free it with SysFreeString.
HRESULT StringList::CurrentItem(BSTR* item) {
  if (item == nullptr || m_cursor >= m_strings.size()) {
    return E_FAIL;
  }
  const std::wstring& text = m_strings[m_cursor];
  *item = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *item ? S_OK : E_OUTOFMEMORY;
}

HRESULT StringList::Next() {
  if (m_cursor >= m_strings.size()) {
    return E_FAIL;
  }
  ++m_cursor;
  return S_OK;
}

HRESULT StringList::IsEmpty(LONG* empty) {
  if (empty == nullptr) {
    return E_FAIL;
  }
  *empty = m_strings.empty() ? 1 : 0;
  return S_OK;
}

void StringList::Append(std::wstring text) {
  m_strings.push_back(std::move(text));
  m_cursor = 0;
}

HRESULT StringList::Add(BSTR item) {
  // The text ends at its first null character here, whereas AddSentence takes the full BSTR
  // length.
  return com::CallAtBorder([&] { Append(item ? std::wstring(item, std::wcslen(item)) : std::wstring()); });
}

HRESULT StringList::AddSentence(BSTR sentence) {
  return com::CallAtBorder([&] {
    const std::u16string text =
        sentence ? com::ToUtf16(std::wstring_view(sentence, SysStringLen(sentence))) : std::u16string();
    // "Rock 'n' Roll" adds "Rock", "n" and "Roll"; a sentence of delimiters adds nothing, yet the
    // cursor still goes back.
    for (const std::u16string& word : SplitIntoWords(text)) {
      m_strings.push_back(com::FromUtf16(word));
    }
    m_cursor = 0;
  });
}

} // namespace library
