#include "content/pathwarden/NavigatorQuery.h"

#include "content/navigation/tests/FakeLibrary.h"

#include <gtest/gtest.h>

namespace pathwarden {
namespace {

/// Records every query call as one line of text.
class RecordingLibrary final : public navigation::testing::FakeLibrary {
 public:
  std::vector<std::string> calls;
  HRESULT clearResult = S_OK;

  HRESULT ClearFilterKeywordList(BSTR handle) override {
    calls.push_back("clear " + Text(handle));
    return clearResult;
  }
  HRESULT AddFilterKeyword(BSTR handle, BSTR keyword) override {
    calls.push_back("add " + Text(handle) + " " + Text(keyword));
    return S_OK;
  }
  HRESULT SetQueryFilterFlags(BSTR handle, LONG flags) override {
    calls.push_back("filter " + Text(handle) + " " + std::to_string(flags));
    return S_OK;
  }
  HRESULT SetQuerySortOrder(BSTR handle, LONG order, LONG ascending) override {
    calls.push_back("sort " + Text(handle) + " " + std::to_string(order) + " " + std::to_string(ascending));
    return S_OK;
  }
  HRESULT SetQueryContentType(BSTR handle, LONG sheets, LONG books) override {
    calls.push_back("type " + Text(handle) + " " + std::to_string(sheets) + " " + std::to_string(books));
    return S_OK;
  }
  HRESULT SetGroupSongsBy(BSTR handle, LONG grouping) override {
    calls.push_back("group " + Text(handle) + " " + std::to_string(grouping));
    return S_OK;
  }

 private:
  static std::string Text(BSTR text) { return com::ToUtf8(std::wstring_view(text, SysStringLen(text))); }
};

TEST(NavigatorQuery, AppliesTheKeysInTheirOrder) {
  struct Case {
    std::string query;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"", {}},
      {"?sort=title&sortdir=ascending", {}},
      {"?handle=", {}},
      {"?handle=h", {"group h 1"}},
      {"?handle=h&sort=title", {"group h 1"}},
      {"?handle=h&sort=TITLE&SORTDIR=descending", {"sort h 0 0", "group h 1"}},
      {"?handle=h&sortdir=sideways&sort=artist", {"sort h 3 1", "group h 1"}},
      {"?handle=h&filter=installed&contenttype=books", {"filter h 7", "type h 0 1", "group h 1"}},
      {"?handle=h&filter=odd&contenttype=odd&groupsongsby=none", {"filter h 0", "group h 0"}},
      {"?handle=h&filterkeyword=blue%20moon-river", {"clear h", "add h blue", "add h moon", "add h river", "group h 1"}},
      {"?handle=h&filterkeyword=", {"clear h", "group h 1"}},
      {"?groupsongsby=artist&contenttype=all&filter=all&handle=%22h%22", {"filter h 15", "type h 1 1", "group h 1"}},
  };
  for (const Case& c : cases) {
    RecordingLibrary library;
    std::string handle = "stale";
    ApplyNavigatorQuery("x-nerblib://navigator/p.html" + c.query, &library, handle);
    EXPECT_EQ(library.calls, c.calls) << c.query;
  }
}

TEST(NavigatorQuery, AFailedClearingSkipsTheWords) {
  RecordingLibrary library;
  library.clearResult = E_FAIL;
  std::string handle;
  ApplyNavigatorQuery("x-nerblib://navigator/p.html?handle=h&filterkeyword=a b", &library, handle);
  EXPECT_EQ(handle, "h");
  EXPECT_EQ(library.calls, (std::vector<std::string>{"clear h", "group h 1"}));
}

} // namespace
} // namespace pathwarden
