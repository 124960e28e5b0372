// Keywords, classifications, keyword indexes and the small artist, book and public-domain
// indexes, over a shared URL and title table.

#include "content/library/CArtistIndex.h"
#include "content/library/CClassificationIndex.h"
#include "content/library/CKeywordIndex.h"
#include "content/library/CPublicDomainList.h"
#include "content/library/CUrlTitleIndex.h"
#include "content/library/LibraryText.h"
#include "content/library/PagePlace.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace library {
namespace {

/// A BSTR that frees itself.
struct Text {
  // Callers often build a Text as a temporary argument. It lives until the end of the full
  // expression, so the BSTR stays valid for the whole call it is passed to.
  explicit Text(std::u16string_view text) : bstr(ToBstr(text)) {}
  Text() = default;
  // SysFreeString accepts null, so a Text that no call has filled needs no check here.
  ~Text() { SysFreeString(bstr); }
  std::u16string Get() const { return FromBstr(bstr); }
  // Tests pass the address of this field as an output argument, and the string written there then
  // belongs to the Text. Use a fresh Text for each such call: writing over a filled one would lose
  // the old string without freeing it.
  BSTR bstr = nullptr;
};

class KeywordTest : public ::testing::Test {
 protected:
  // Keywords keep numbers into the shared table rather than texts, so the fixture's own table has
  // to be installed before a test files anything. The destructor takes it out again, because the
  // table dies with the fixture and the shared pointer would otherwise outlive it.
  KeywordTest() { SetSharedUrlTitleTable(&m_table); }
  ~KeywordTest() override { SetSharedUrlTitleTable(nullptr); }

  // Files one place directly in the record, without going through the BSTR interface. A URL with a
  // '#' leaves two entries in the keyword, the place and its page; a plain page URL leaves one.
  static com::ComPtr<CKeywordObject> Keyword(std::u16string_view text, const std::u16string& url,
                                             const std::u16string& title) {
    auto keyword = CKeywordObject::CreateWithText(text);
    keyword->Record().AddPackage(url, title);
    return keyword;
  }

  static std::u16string TitleFor(CKeywordObject& keyword, std::u16string_view url) {
    Text title;
    return SUCCEEDED(keyword.FindURL(Text(url).bstr, &title.bstr)) ? title.Get() : u"<none>";
  }

  // Google Test makes a new fixture object for each test, so no test sees numbers or texts filed
  // by another.
  CUrlTitleIndex m_table;
};

// The two URLs differ only in "#E7": cutting kElement at its '#' gives exactly kPage, which the
// page expectations below depend on.
constexpr char16_t kPage[] = u"x-nerb://package.{A}/page1.xml";
constexpr char16_t kElement[] = u"x-nerb://package.{A}/page1.xml#E7";

TEST_F(KeywordTest, PlaceOnAPageIsAlsoFiledUnderThePage) {
  auto keyword = CKeywordObject::CreateWithText(u"x");
  ASSERT_EQ(keyword->AddPackage(Text(kElement).bstr, Text(u"Title").bstr), S_OK);
  LONG count = 0;
  ASSERT_EQ(keyword->GetPackageCount(&count), S_OK);
  // One call made two entries, the element and its page, and both carry the title given for the
  // element.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(TitleFor(*keyword, kPage), u"Title");
  EXPECT_EQ(TitleFor(*keyword, kElement), u"Title");
  // A tail of the stored URL finds it by the substring rule; HasUrl does no such search.
  EXPECT_EQ(TitleFor(*keyword, u"page1.xml"), u"Title");
  // Starts as TRUE so that the FALSE expected below must have been written by HasUrl.
  LONG found = TRUE;
  ASSERT_EQ(keyword->HasUrl(Text(u"page1.xml").bstr, &found), S_OK);
  EXPECT_EQ(found, FALSE);
  // "#Other" was never filed. It is found through the part before the '#', which is the page that
  // filing "#E7" added.
  ASSERT_EQ(keyword->HasUrl(Text(u"x-nerb://package.{A}/page1.xml#Other").bstr, &found), S_OK);
  EXPECT_EQ(found, TRUE);
  EXPECT_EQ(TitleFor(*keyword, u"x-nerb://package.{B}/page1.xml"), u"<none>");
}

TEST_F(KeywordTest, PlaceTextsAreFiledTitleThenUrlThenPage) {
  struct Case {
    const char* what;
    std::vector<std::u16string> filedBefore; ///< URLs in the table before the place
    std::u16string url;
    std::u16string page; ///< empty for a URL without '#'
    std::vector<std::u16string> urls; ///< the URL table after the place
  };
  // The expected URL tables show the numbering. For an element of a new page, the element takes
  // number 0 and the page 1; when the page was filed before, it keeps 0 and the element takes 1.
  // With "p.xml#a#b" the cut is at the last '#', so the page is "p.xml#a", not "p.xml".
  const Case cases[] = {
      {"a page", {}, kPage, u"", {kPage}},
      {"an element of a new page", {}, kElement, kPage, {kElement, kPage}},
      {"an element of a page filed before", {kPage}, kElement, kPage, {kPage, kElement}},
      {"an element filed before", {kElement}, kElement, kPage, {kElement, kPage}},
      {"a place up to the last '#'", {}, u"p.xml#a#b", u"p.xml#a", {u"p.xml#a#b", u"p.xml#a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_table.Clear();
    // Takes title number 0, so the place's title must get 1. A number left at zero by mistake
    // would then not pass for a right one.
    m_table.AddTitle(u"Before");
    for (const std::u16string& url : c.filedBefore) {
      m_table.AddUrl(url);
    }
    const PlaceNumbers place = FilePlaceTexts(c.url, u"Title");
    EXPECT_EQ(m_table.CopyTitles(), (std::vector<std::u16string>{u"Before", u"Title"}));
    EXPECT_EQ(m_table.CopyUrls(), c.urls);
    EXPECT_EQ(place.title, 1);
    EXPECT_EQ(place.url, m_table.FindUrl(c.url));
    EXPECT_EQ(place.hasPage, !c.page.empty());
    // A URL without '#' has no page of its own, which shows as hasPage false together with page
    // number -1.
    EXPECT_EQ(place.page, c.page.empty() ? -1 : m_table.FindUrl(c.page));
    // Filing the same place a second time must find the present texts and return the same four
    // numbers, since keywords that share a place rely on them being stable.
    const PlaceNumbers again = FilePlaceTexts(c.url, u"Title");
    EXPECT_EQ(std::tie(again.url, again.title, again.hasPage, again.page),
              std::tie(place.url, place.title, place.hasPage, place.page));
    EXPECT_EQ(m_table.CopyUrls(), c.urls) << "a place filed again adds nothing";
  }
}

// Two ways of adding treat a known URL differently. AddPackage on the record replaces the title,
// while Add, which merges another keyword, keeps the title already there and takes over only URLs
// that are new.
TEST_F(KeywordTest, LastTitleWinsButAMergeNeverOverrides) {
  auto keyword = Keyword(u"x", kPage, u"First");
  keyword->Record().AddPackage(kPage, u"Second");
  EXPECT_EQ(TitleFor(*keyword, kPage), u"Second");
  auto other = Keyword(u"y", kPage, u"Third");
  other->Record().AddPackage(u"x-nerb://package.{A}/page2.xml", u"Other page");
  ASSERT_EQ(keyword->Add(other.Get()), S_OK);
  EXPECT_EQ(TitleFor(*keyword, kPage), u"Second");
  EXPECT_EQ(TitleFor(*keyword, u"x-nerb://package.{A}/page2.xml"), u"Other page");
  EXPECT_EQ(keyword->Add(nullptr), E_FAIL);
}

TEST_F(KeywordTest, TextIsLowerCasedAndNullOutputsFail) {
  auto keyword = CKeywordObject::CreateWithText(u"");
  // The accented capital checks that lower-casing goes beyond ASCII letters.
  ASSERT_EQ(keyword->SetKeyword(Text(u"PIANO \u00c9TUDE").bstr), S_OK);
  Text text;
  ASSERT_EQ(keyword->GetKeyword(&text.bstr), S_OK);
  EXPECT_EQ(text.Get(), u"piano \u00e9tude");
  EXPECT_EQ(keyword->GetKeyword(nullptr), E_FAIL);
  EXPECT_EQ(keyword->GetPackageCount(nullptr), E_FAIL);
  EXPECT_EQ(keyword->MoreAvailable(nullptr), E_FAIL);
  EXPECT_EQ(keyword->FindURL(Text(kPage).bstr, nullptr), E_FAIL);
  EXPECT_EQ(keyword->HasUrl(Text(kPage).bstr, nullptr), E_FAIL);
  // A null BSTR counts as an empty string by convention, so a null input clears the text and
  // succeeds, while the null outputs above are errors.
  EXPECT_EQ(keyword->SetKeyword(nullptr), S_OK);
  Text empty;
  ASSERT_EQ(keyword->GetKeyword(&empty.bstr), S_OK);
  EXPECT_EQ(empty.Get(), u"");
}

TEST_F(KeywordTest, IterationGivesTextsAndNumbers) {
  auto keyword = Keyword(u"x", kElement, u"Title");
  ASSERT_EQ(keyword->ResetIterator(), S_OK);
  LONG more = FALSE;
  int seen = 0;
  // The loop runs until MoreAvailable reports no more, so GetNextAssocIndices is called only while
  // an entry is left. The element URL gives two entries, and both must show the same title number.
  while (SUCCEEDED(keyword->MoreAvailable(&more)) && more) {
    LONG url = -1;
    LONG title = -1;
    ASSERT_EQ(keyword->GetNextAssocIndices(&url, &title), S_OK);
    EXPECT_EQ(title, m_table.FindTitle(u"Title"));
    ++seen;
  }
  EXPECT_EQ(seen, 2);
  LONG url = 0;
  LONG title = 0;
  // Asking again beyond the last entry fails instead of starting over.
  EXPECT_EQ(keyword->GetNextAssocIndices(&url, &title), E_FAIL);

  // A place added while no table is set has number -1: its numbers are refused.
  SetSharedUrlTitleTable(nullptr);
  auto orphan = Keyword(u"o", kPage, u"T");
  // Puts the iterator on the one entry, so the failure that follows is about its numbers and not
  // about having reached the end.
  orphan->ResetIterator();
  EXPECT_EQ(orphan->GetNextAssocIndices(&url, &title), E_FAIL);
  SetSharedUrlTitleTable(&m_table);
}

TEST_F(KeywordTest, ClassificationPositionsFollowTheTextOrderAfterReplace) {
  CClassificationIndex index;
  index.AddKeyword(u"Instrument", Keyword(u"piano", kPage, u"P"));
  index.AddKeyword(u"Instrument", Keyword(u"guitar", kPage, u"G"));
  // The same text again merges into the present keyword.
  index.AddKeyword(u"Instrument", Keyword(u"piano", u"x-nerb://package.{B}/b.xml", u"B"));
  // The count is of classifications, not keywords: all three additions went under "Instrument".
  EXPECT_EQ(index.GetCount(), 1);
  // The ASSERT macros return only from this lambda, not from the test. The outer expectation still
  // checks that the classification was found.
  EXPECT_TRUE(index.Lookup(u"Instrument", [&](CClassification& instrument) {
    std::u16string text;
    com::ComPtr<CKeywordObject> keyword;
    // Positions follow the text order, so "guitar" is 0 and "piano" 1 although piano was added
    // first. Its record holds two places, one from each of the merged keywords.
    ASSERT_TRUE(instrument.GetAt(1, text, keyword));
    EXPECT_EQ(text, u"piano");
    EXPECT_EQ(keyword->Record().Count(), 2u);
    // Replacing a text that is not present adds it. The order becomes accordion 0, guitar 1, piano
    // 2, which makes position 3 the first one out of range.
    instrument.Replace(u"accordion", Keyword(u"accordion", kPage, u"A"));
    ASSERT_TRUE(instrument.GetAt(0, text, keyword));
    EXPECT_EQ(text, u"accordion");
    EXPECT_FALSE(instrument.GetAt(3, text, keyword));
  }));
  EXPECT_FALSE(index.Lookup(u"Key", [](CClassification&) {}));
}

TEST_F(KeywordTest, LookupMarksTheClassificationIndexChanged) {
  CClassificationIndex index;
  const std::string path = ::testing::TempDir() + "/lookup-GroupIndex.idx";
  index.AddKeyword(u"Key", Keyword(u"c", kPage, u"C"));
  ASSERT_TRUE(index.Save(path));
  EXPECT_FALSE(index.IsChanged());
  // The callback gets a classification it may alter, and the index counts as changed even though
  // this callback does nothing. Saving had cleared the mark just before, so only the lookup can
  // have set it.
  index.Lookup(u"Key", [](CClassification&) {});
  EXPECT_TRUE(index.IsChanged());
}

TEST_F(KeywordTest, IndexFilesOnlyAlphanumericNewKeywords) {
  CKeywordIndex index;
  // The space makes this text unfit for the index, so nothing is filed, yet the index reports
  // itself changed afterwards.
  index.Merge(Keyword(u"two words", kPage, u"T"));
  EXPECT_EQ(index.Count(), 0u);
  EXPECT_TRUE(index.IsChanged());
  index.Merge(Keyword(u"", kPage, u"Empty"));
  // The empty text is accepted and can be looked up, but the listing at the end of the test leaves
  // it out.
  EXPECT_TRUE(index.Lookup(u""));
  index.Merge(Keyword(u"Caf\u00e9", kPage, u"C"));
  EXPECT_TRUE(index.Lookup(u"caf\u00e9"));
  EXPECT_EQ(index.ListTexts(), std::vector<std::u16string>{u"caf\u00e9"});
}

TEST_F(KeywordTest, AClearedIndexFilesAKnownTextAfreshAndMergesLaterOnesIntoIt) {
  constexpr char16_t kOld[] = u"x-nerb://package.{B}/old.xml";
  CKeywordIndex index;
  index.Merge(Keyword(u"word", kOld, u"Before"));
  index.Clear();
  EXPECT_FALSE(index.Lookup(u"word"));
  const auto after = Keyword(u"word", kPage, u"After");
  index.Merge(after);
  index.Merge(Keyword(u"word", u"x-nerb://package.{C}/new.xml", u"Merged"));
  // The index keeps the very keyword object it was given first and merges later ones into it. The
  // caller's own pointer therefore sees the merged place too: two places, page1.xml and new.xml.
  EXPECT_EQ(index.Lookup(u"word").Get(), after.Get());
  EXPECT_EQ(after->Record().Count(), 2u);
  EXPECT_EQ(TitleFor(*after, kOld), u"<none>") << "the place filed before the clear is gone";
}

// The texts are listed, matched and stored in text order however they were filed: in order,
// out of order, and filed on after the order was asked for.
TEST_F(KeywordTest, IndexKeepsTextOrderWhateverTheOrderOfFiling) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::u16string>> rounds; // texts filed, then the order asked for
    std::vector<std::u16string> listed;
  };
  const Case cases[] = {
      {"ascending", {{u"a", u"b", u"c"}}, {u"a", u"b", u"c"}},
      {"descending", {{u"c", u"b", u"a"}}, {u"a", u"b", u"c"}},
      {"after a listing, texts among the others", {{u"b", u"d"}, {u"c", u"a", u"e"}},
       {u"a", u"b", u"c", u"d", u"e"}},
      {"after a listing, a text above the last filed but not the highest", {{u"d", u"b"}, {u"c"}},
       {u"b", u"c", u"d"}},
      {"after a listing, texts above every other", {{u"b", u"a"}, {u"c", u"d"}}, {u"a", u"b", u"c", u"d"}},
      {"units compared as numbers", {{u"\u00e9", u"z", u"a1", u"a"}}, {u"a", u"a1", u"z", u"\u00e9"}},
      {"texts alike in their first four units and beyond, and their beginnings",
       {{u"wabcz", u"wabc", u"wab", u"wabcd1", u"wabcd", u"w\uac00a", u"w\u8000", u"w"}},
       {u"w", u"wab", u"wabc", u"wabcd", u"wabcd1", u"wabcz", u"w\u8000", u"w\uac00a"}},
  };
  sys::test::TestFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CKeywordIndex index;
    for (const auto& round : c.rounds) {
      for (const std::u16string& text : round) {
        index.Merge(Keyword(text, kPage, u"T"));
      }
      // The result is dropped on purpose. Asking for the order here makes the next round file its
      // texts into an index that has already been listed.
      index.ListTexts();
    }
    EXPECT_EQ(index.ListTexts(), c.listed);
    for (const std::u16string& text : c.listed) {
      EXPECT_TRUE(index.Lookup(text)) << std::string(text.begin(), text.end());
    }
    const std::string path = folder.Path() + "/KeywordsIndex.idx";
    ASSERT_TRUE(index.Save(path));
    CKeywordIndex loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.ListTexts(), c.listed) << "stored in text order";
    // Filling an index from its file does not count as a change.
    EXPECT_FALSE(loaded.IsChanged());
  }
}

TEST_F(KeywordTest, MatchAllKeepsCommonPlacesWithTitles) {
  CKeywordIndex one;
  auto first = Keyword(u"a", kElement, u"Element");
  first->Record().AddPackage(u"x-nerb://package.{A}/untitled.xml", u"");
  first->Record().AddPackage(u"x-nerb://package.{A}/page2.xml", u"Two");
  one.Merge(first);
  std::map<std::u16string, std::u16string> result;
  one.MatchAll(result);
  // With a single keyword every place is common. It holds four entries, since the element also
  // files its page, and the one with an empty title is left out.
  EXPECT_EQ(result.size(), 3u);
  EXPECT_EQ(result.count(u"x-nerb://package.{A}/untitled.xml"), 0u);

  // The second keyword holds the page only: the element URL stays (its page is there), the
  // page URL stays, page2 goes.
  CKeywordIndex two;
  two.Merge(first);
  two.Merge(Keyword(u"b", kPage, u"Page"));
  result.clear();
  two.MatchAll(result);
  EXPECT_EQ(result.size(), 2u);
  EXPECT_EQ(result[kElement], u"Element");
  // Only the presence of the page is checked, because the two keywords give it different titles,
  // "Element" and "Page".
  EXPECT_EQ(result.count(kPage), 1u);

  CKeywordIndex empty;
  result = {{u"kept", u"K"}};
  // An index without keywords leaves the map as it was, so what a caller already holds in it
  // survives.
  empty.MatchAll(result);
  EXPECT_EQ(result.size(), 1u);
}

// A place's titles reach the shared table only when a keyword asks for them, in the order
// asked, so that the tables' numbers (and the stored URL and title table) are those of filing
// every keyword's place on its own; each title is looked up once.
TEST_F(KeywordTest, PagePlaceFilesEachTitleWhenFirstAskedFor) {
  using Title = PagePlace::Title;
  struct Case {
    const char* what;
    std::vector<Title> asked;
    std::vector<std::u16string> titles;
  };
  // In the combined case the order of asking sets the numbers: the combined title gets 0 and the
  // own title 1, and asking for the combined one again adds nothing.
  const Case cases[] = {
      {"nothing asked", {}, {}},
      {"own title", {Title::Own}, {u"Intro"}},
      {"combined first", {Title::Combined, Title::Own, Title::Combined}, {u"Intro - Method Book", u"Intro"}},
      {"package twice", {Title::Package, Title::Package}, {u"Method Book"}},
  };
  const std::u16string title = u"Intro";
  const std::u16string packageTitle = u"Method Book";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_table.Clear();
    PagePlace place(kElement, title, packageTitle);
    for (Title asked : c.asked) {
      const PlaceNumbers& numbers = place.Numbers(asked);
      EXPECT_EQ(numbers.title, m_table.FindTitle(place.TitleText(asked)));
      EXPECT_EQ(numbers.url, m_table.FindUrl(kElement));
      EXPECT_TRUE(numbers.hasPage);
      EXPECT_EQ(numbers.page, m_table.FindUrl(kPage));
    }
    EXPECT_EQ(m_table.CopyTitles(), c.titles);
    // With nothing asked the URL table stays empty too, so making a PagePlace files nothing by
    // itself. Otherwise there are two URLs, the element and its page, however many titles were
    // asked for.
    EXPECT_EQ(m_table.CopyUrls().size(), c.asked.empty() ? 0u : 2u);
  }
}

TEST(LibraryText, LowerIntoReusesItsBuffer) {
  struct Case {
    std::u16string_view text, lowered;
  };
  const Case cases[] = {
      {u"Method BOOK", u"method book"},
      {u"Xy", u"xy"},
      {u"\u00C4RGER", u"\u00E4rger"},
      {u"", u""},
  };
  // One buffer serves all cases, so "Xy" is lowered into a buffer that just held the longer
  // "method book". Units left over from that text would show as a wrong result.
  std::u16string buffer;
  for (const Case& c : cases) {
    EXPECT_EQ(LowerInto(c.text, buffer), c.lowered);
    EXPECT_EQ(ToLower(c.text), c.lowered);
  }
}

TEST(LibraryText, CombineTitles) {
  struct Case {
    std::u16string page, package, combined;
  };
  // When one title contains the other, the longer one stands alone: "Tunes" lies within "Easy
  // Tunes", and "Minuet (Easy Tunes)" already names its package. An empty title is contained in
  // everything. Otherwise the two are joined with " - ". The comparison heeds case, so "minuet"
  // and "Minuet" are joined.
  const Case cases[] = {
      {u"", u"Easy Tunes", u"Easy Tunes"},
      {u"Easy Tunes", u"Easy Tunes", u"Easy Tunes"},
      {u"Minuet", u"Easy Tunes", u"Minuet - Easy Tunes"},
      {u"Minuet (Easy Tunes)", u"Easy Tunes", u"Minuet (Easy Tunes)"},
      {u"Tunes", u"Easy Tunes", u"Easy Tunes"},
      {u"Minuet", u"", u"Minuet"},
      {u"minuet", u"Minuet", u"minuet - Minuet"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombineTitles(c.page, c.package), c.combined);
  }
}

TEST(LibraryText, BstrsHoldOneWideUnitPerCharacter) {
  struct Case {
    const char* what;
    std::u16string text;
    std::wstring wide;
    std::u16string back;
  };
  // The length is given because construction from the literal alone would stop at the null.
  const std::u16string withNull(u"a\0b", 3);
  const std::u16string loneSurrogate{u'a', static_cast<char16_t>(0xD800), u'b'};
  // A surrogate pair, two units in UTF-16, becomes one wide unit and turns back into two. A lone
  // surrogate is no character, so it becomes U+FFFD and the way back does not restore it.
  const Case cases[] = {
      {"empty", u"", L"", u""},
      {"ASCII", u"{0000000A-1111}", L"{0000000A-1111}", u"{0000000A-1111}"},
      {"below the surrogates", u"B\u00E4r \u4E2D", L"B\u00E4r \u4E2D", u"B\u00E4r \u4E2D"},
      {"above the surrogates", u"x\uE000\uFFFD", L"x\uE000\uFFFD", u"x\uE000\uFFFD"},
      {"a surrogate pair", u"a\U0001D11E", L"a\U0001D11E", u"a\U0001D11E"},
      {"a lone surrogate", loneSurrogate, L"a\uFFFDb", u"a\uFFFDb"},
      {"a null unit", withNull, std::wstring(L"a\0b", 3), withNull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text bstr(c.text);
    // SysStringLen gives the stored length, so the text after an embedded null is compared as
    // well.
    EXPECT_EQ(std::wstring(bstr.bstr, SysStringLen(bstr.bstr)), c.wide);
    EXPECT_EQ(bstr.Get(), c.back);
  }
  EXPECT_EQ(FromBstr(nullptr), u"");
}

TEST(SmallIndexes, ArtistsPublicDomainStatus) {
  CArtistIndex artists;
  artists.Add(u"{A}", u"Nina");
  artists.Add(u"{A}", u"Nina");
  artists.Add(u"{B}", u"Omar");
  artists.Add(u"{B}", u"Nina");
  // Adding the same pair twice leaves one artist. Package {B} below lists Nina before Omar
  // although Omar was added first.
  EXPECT_EQ(artists.ArtistsOfPackage(u"{A}"), std::vector<std::u16string>{u"Nina"});
  EXPECT_EQ(artists.ArtistsOfPackage(u"{B}"), (std::vector<std::u16string>{u"Nina", u"Omar"}));
  EXPECT_EQ(artists.ArtistsOfPackage(u"{C}"), std::vector<std::u16string>{kUnknownArtist});

  CPublicDomainList list;
  // Neither TRUE nor FALSE, so the check after the failed call shows that the output was left
  // untouched.
  LONG flag = 7;
  EXPECT_EQ(list.GetStatus(u"{A}", flag), E_FAIL);
  EXPECT_EQ(flag, 7);
  list.SetStatus(u"{A}", true);
  // A later false does not take back a status that was set to true.
  list.SetStatus(u"{A}", false);
  EXPECT_EQ(list.GetStatus(u"{A}", flag), S_OK);
  EXPECT_EQ(flag, TRUE);
  list.SetStatus(u"{B}", false);
  // A stored false succeeds with FALSE, which sets it apart from an unknown package, where the
  // call fails.
  EXPECT_EQ(list.GetStatus(u"{B}", flag), S_OK);
  EXPECT_EQ(flag, FALSE);
}

} // namespace
} // namespace library
