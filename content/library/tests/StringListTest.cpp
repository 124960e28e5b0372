// Words of a sentence and the string list with its one cursor.

#include "content/library/SplitIntoWords.h"
#include "content/library/StringList.h"

#include <gtest/gtest.h>

namespace library {
namespace {

TEST(SplitIntoWords, WordsBetweenDelimiterRuns) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> words;
  };
  const Case cases[] = {
      {u"", {}},
      {u" -_'!;  ", {}},
      {u"  Easy  Tunes!! ", {u"Easy", u"Tunes"}},
      {u"rock-and_roll", {u"rock", u"and", u"roll"}},
      {u"Rock 'n' Roll", {u"Rock", u"n", u"Roll"}},
      {u"line\r\nnext", {u"line\r", u"next"}},
      {u"a`b 12\\c tab\tend", {u"a`b", u"12", u"c", u"tab", u"end"}},
      {u"twice twice", {u"twice", u"twice"}},
      // No unit past ASCII delimits, also one whose low byte is a space's.
      {u"caf\u00e9\u0120bar\u3000x", {u"caf\u00e9\u0120bar\u3000x"}},
  };
  // The trace text narrows each unit to a char, so units past 0xFF look different in a failure
  // message; the comparison itself uses the full units.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(SplitIntoWords(c.text), c.words);
  }
  int delimiters = 0;
  for (char16_t unit = 0; unit < 0x80; ++unit) {
    delimiters += IsWordDelimiter(unit) ? 1 : 0;
  }
  // Pins the size of the ASCII delimiter set, so a delimiter gained or lost fails here even when
  // no sentence above contains it.
  EXPECT_EQ(delimiters, 34);
}

class StringListTest : public ::testing::Test {
 protected:
  // EXPECT is used because a fatal ASSERT returns from the function, which a constructor does not
  // allow.
  StringListTest() { EXPECT_EQ(StringList::Create(m_list.Put()), S_OK); }

  // Rewinds, then walks to the end, so the cursor is past the last string on return and the next
  // call of Next gives E_FAIL. Lengths come from SysStringLen, which keeps null characters inside
  // an item.
  std::vector<std::wstring> ReadAll() {
    std::vector<std::wstring> items;
    m_list->Reset();
    LONG more = 0;
    while (SUCCEEDED(m_list->MoreAvailable(&more)) && more) {
      BSTR item = nullptr;
      EXPECT_EQ(m_list->CurrentItem(&item), S_OK);
      items.emplace_back(item, SysStringLen(item));
      SysFreeString(item);
      EXPECT_EQ(m_list->Next(), S_OK);
    }
    return items;
  }

  com::ComPtr<IStringList> m_list;
};

TEST_F(StringListTest, NewListIsEmptyAndAtItsEnd) {
  LONG value = -1;
  ASSERT_EQ(m_list->IsEmpty(&value), S_OK);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(m_list->MoreAvailable(&value), S_OK);
  EXPECT_EQ(value, 0);
  BSTR item = nullptr;
  EXPECT_EQ(m_list->CurrentItem(&item), E_FAIL);
  EXPECT_EQ(m_list->Next(), E_FAIL);
  EXPECT_EQ(m_list->IsEmpty(nullptr), E_FAIL);
  EXPECT_EQ(m_list->MoreAvailable(nullptr), E_FAIL);
  EXPECT_EQ(m_list->CurrentItem(nullptr), E_FAIL);
  EXPECT_EQ(StringList::Create(nullptr), E_POINTER);
}

TEST_F(StringListTest, AddPutsTheCursorBackOnTheFirstString) {
  BSTR first = SysAllocString(L"first");
  m_list->Add(first);
  SysFreeString(first);
  // Moves past the only string, so the check below passes only if the second Add rewinds. The null
  // BSTR is stored as an empty string, not skipped.
  ASSERT_EQ(m_list->Next(), S_OK);
  m_list->Add(nullptr);
  BSTR item = nullptr;
  ASSERT_EQ(m_list->CurrentItem(&item), S_OK);
  EXPECT_EQ(std::wstring(item), L"first");
  SysFreeString(item);
  EXPECT_EQ(ReadAll(), (std::vector<std::wstring>{L"first", L""}));
}

TEST_F(StringListTest, AddKeepsThePartBeforeANullAndAddSentenceSplits) {
  const wchar_t withNull[] = L"ab\0cd";
  // The explicit length 5 covers a, b, the null, c and d; SysAllocString would stop after 2.
  BSTR text = SysAllocStringLen(withNull, 5);
  m_list->Add(text);
  // AddSentence takes the whole string: the null character belongs to a word.
  m_list->AddSentence(text);
  SysFreeString(text);
  BSTR sentence = SysAllocString(L"--Easy  Tunes-- ");
  m_list->AddSentence(sentence);
  SysFreeString(sentence);
  EXPECT_EQ(ReadAll(), (std::vector<std::wstring>{L"ab", std::wstring(withNull, 5), L"Easy", L"Tunes"}));

  // ReadAll left the cursor at the end. A sentence of delimiters adds no words, so the size stays
  // 4, yet it still rewinds: more becomes 1.
  ASSERT_EQ(m_list->Next(), E_FAIL);
  BSTR delimiters = SysAllocString(L" ;; ");
  m_list->AddSentence(delimiters);
  SysFreeString(delimiters);
  LONG more = 0;
  ASSERT_EQ(m_list->MoreAvailable(&more), S_OK);
  EXPECT_EQ(more, 1);
  EXPECT_EQ(ReadAll().size(), 4u);
}

} // namespace
} // namespace library
