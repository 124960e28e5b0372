// Queries of the library object over an indexed library: handles, filter flags, keyword
// searches, sort orders and grouped answers.

#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/library/tests/LibraryFixture.h"

#include <gtest/gtest.h>

namespace library::testing {
namespace {

using catalog::testing::GuidOf;

const std::string kA = GuidOf(1);  // installed, purchased
const std::string kB = GuidOf(2);  // installed, neither purchased nor public domain
const std::string kC = GuidOf(3);  // installed, public domain
const std::string kD = GuidOf(4);  // only catalogued
const std::string kE = GuidOf(5);  // installed, superseded by A (same code)

// This catalogue entry does not decide whether a package counts as purchased. B carries it too,
// but its installed record says "Trial", and the tests expect B among the packages not purchased.
constexpr char kPurchasedConfiguration[] =
    "<Nerb:CurrentPackageConfiguration Mode=\"Purchased\"/>";

std::string Page(const std::string& title) {
  return "<Nerb:PackageLayoutSummary><Nerb:PageSummary FileName=\"p1.xml\"><Nerb:Title>" + title +
         "</Nerb:Title></Nerb:PageSummary></Nerb:PackageLayoutSummary>";
}

std::string Keyword(const std::string& code, const std::string& value) {
  return "<Nerb:Keyword ClassificationCode=\"" + code + "\">" + value + "</Nerb:Keyword>";
}

class QueryTest : public LibraryFixture {
 protected:
  QueryTest() {
    // E and A share the code AA_S1 and both are installed, so one has to give way. None of the
    // expected lists below contains E; its title "Echo" is used to show that a word found only
    // there matches nothing.
    Catalogue(kE, "AA_S1", "Echo", "e", kPurchasedConfiguration, Page("old blue"));
    Catalogue(kA, "AA_S1", "Alpha", "a",
              std::string(kPurchasedConfiguration) + "<Nerb:Author>Zoe Adams</Nerb:Author>" +
                  Keyword("Artist", "Miles Davis") + Keyword("Instrument", "Piano"),
              Page("blue train"));
    // Two instruments on one package: they are joined to "Bass,Piano" for sorting, and "piano"
    // still finds B by the second one.
    Catalogue(kB, "BB_S2", "Bravo", "b",
              std::string(kPurchasedConfiguration) + Keyword("Artist", "John Coltrane") +
                  Keyword("Instrument", "Bass") + Keyword("Instrument", "Piano"),
              Page("blue note"));
    Catalogue(kC, "CC_S3", "Charlie", "c", "<Nerb:Author>Mary Brown</Nerb:Author>" + Keyword("Artist", "Bill Evans"),
              Page("red train"));
    // D gets no entry in the package list below, which is what makes it a package that is only
    // catalogued.
    Catalogue(kD, "DD_S4", "Delta", "d", "", Page("green"));
    WriteCatalogNode("<Nerb:PackageTree><Nerb:PackageGroupNode><Nerb:Title>Songs</Nerb:Title>"
                     "<Nerb:PackageNode PackageCode=\"AA_S1\"><Nerb:Title>Alpha</Nerb:Title></Nerb:PackageNode>"
                     "<Nerb:PackageNode PackageCode=\"BB_S2\"><Nerb:Title>Bravo</Nerb:Title></Nerb:PackageNode>"
                     "<Nerb:PackageNode PackageCode=\"CC_S3\"><Nerb:Title>Charlie</Nerb:Title></Nerb:PackageNode>"
                     "</Nerb:PackageGroupNode></Nerb:PackageTree>");
    // The last argument is the mode of the installed copy. It separates A and E (purchased) from B
    // and C (trial); C still passes the purchased filter because it is public domain.
    WritePackageList({{kA, InstalledPackage("a", "AA_S1", "Purchased")},
                      {kB, InstalledPackage("b", "BB_S2", "Trial")},
                      {kC, InstalledPackage("c", "CC_S3", "Trial")},
                      {kE, InstalledPackage("e", "AA_S1", "Purchased")}});
    // The catalogue, the tree and the package list have to be in place before this point, because
    // the update builds the index from them. It runs to its end before returning, so each test
    // starts with a finished index. The result is checked with EXPECT, as the ASSERT macros cannot
    // be used in a constructor.
    MakeLibrary();
    EXPECT_EQ(m_library->UpdateSynchronous(), S_OK);
  }

  /// The GUIDs of a result list, in GUID order.
  static std::vector<std::string> Guids(IPackageResultList* list) {
    std::vector<std::string> guids;
    // The list keeps its own position, so the walk starts with a reset; a list that was walked
    // before would otherwise continue from where it stood. GUIDs have an iterator of their own,
    // separate from the one Titles uses.
    list->ResetGuidIterator();
    LONG more = FALSE;
    while (SUCCEEDED(list->MoreGuidsAvailable(&more)) && more) {
      OwnedBstr guid;
      list->CurrentGuid(guid.Put());
      guids.push_back(Utf8(guid.Text()));
      list->NextGuid();
    }
    return guids;
  }

  /// The catalogue titles of a result list's packages, in the list's order.
  static std::vector<std::string> Titles(IPackageResultList* list) {
    std::vector<std::string> titles;
    // This iterator follows the sort order of the query, which Guids does not show. Tests of
    // sorting therefore compare titles, and tests of filtering compare GUIDs.
    list->Reset();
    LONG more = FALSE;
    while (SUCCEEDED(list->MoreAvailable(&more)) && more) {
      com::ComPtr<ILibraryPackage> package;
      list->CurrentItem(package.Put());
      OwnedBstr title;
      package->GetPackageTitle(title.Put());
      titles.push_back(Utf8(title.Text()));
      list->Next();
    }
    return titles;
  }

  // Runs a registered query with the settings its handle has at this moment. ASSERT needs a
  // function returning void, so a failure is recorded with EXPECT and the list is returned all the
  // same.
  com::ComPtr<IPackageResultList> Query(const char* handle) {
    com::ComPtr<IPackageResultList> list;
    EXPECT_EQ(m_library->GetQueryPackages(Bstr(handle), list.Put()), S_OK);
    return list;
  }
};

TEST_F(QueryTest, HandlesAndTheirSettings) {
  EXPECT_EQ(m_library->RegisterHandle(Bstr("")), E_FAIL);
  ASSERT_EQ(m_library->RegisterHandle(Bstr("q")), S_OK);
  // The value 2 is a mark for the check below: after the refused second registration the query
  // still answers A and C, the result of filter 2, so the handle was not reset.
  ASSERT_EQ(m_library->SetQueryFilterFlags(Bstr("q"), 2), S_OK);
  // A second registration fails and keeps the first state.
  EXPECT_EQ(m_library->RegisterHandle(Bstr("q")), E_FAIL);
  ASSERT_EQ(m_library->ClearFilterKeywordList(Bstr("q")), S_OK);
  EXPECT_EQ(Guids(Query("q").Get()), (std::vector<std::string>{kA, kC}));

  struct Case {
    const char* name;
    HRESULT result;
    HRESULT expected;
  };
  com::ComPtr<IPackageResultList> list;
  // The calls run while the array is being filled, in the order written; the loop only compares
  // their results. Numbers out of range give E_INVALIDARG. For an unknown handle the setters of
  // flags, content type and keyword report S_OK, while sort order, grouping, clearing and fetching
  // report E_FAIL, so S_OK from a setter does not prove that the handle exists.
  const Case cases[] = {
      {"sort order 6", m_library->SetQuerySortOrder(Bstr("q"), 6, TRUE), E_INVALIDARG},
      {"sort order -1", m_library->SetQuerySortOrder(Bstr("q"), -1, TRUE), E_INVALIDARG},
      {"sort order of an unknown handle", m_library->SetQuerySortOrder(Bstr("x"), 1, TRUE), E_FAIL},
      {"grouping 2", m_library->SetGroupSongsBy(Bstr("q"), 2), E_INVALIDARG},
      {"grouping of an unknown handle", m_library->SetGroupSongsBy(Bstr("x"), 1), E_FAIL},
      {"flags of an unknown handle", m_library->SetQueryFilterFlags(Bstr("x"), 3), S_OK},
      {"content of an unknown handle", m_library->SetQueryContentType(Bstr("x"), 1, 1), S_OK},
      {"keyword of an unknown handle", m_library->AddFilterKeyword(Bstr("x"), Bstr("blue")), S_OK},
      {"keyword list of an unknown handle", m_library->ClearFilterKeywordList(Bstr("x")), E_FAIL},
      {"packages of an unknown handle", m_library->GetQueryPackages(Bstr("x"), list.Put()), E_FAIL},
      {"packages without output", m_library->GetQueryPackages(Bstr("q"), nullptr), E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.expected);
  }

  OwnedBstr guid;
  ASSERT_EQ(m_library->GuidFromUrl(Bstr("x-nerb://package.ABC/page.xml"), guid.Put()), S_OK);
  // The GUID is the text between "package." and the next slash, taken as it is: "ABC" passes
  // although it does not have the form of a GUID.
  EXPECT_EQ(guid.Text(), u"ABC");
  EXPECT_EQ(m_library->GuidFromUrl(Bstr(""), guid.Put()), E_FAIL);
  ASSERT_EQ(m_library->GetUninstalledPackageURL(guid.Put()), S_OK);
  EXPECT_EQ(guid.Text(), u"(uninstalled)");
}

TEST_F(QueryTest, FilterFlagsOverOwnedAndCataloguedPackages) {
  struct Case {
    LONG flags;
    std::vector<std::string> guids;
  };
  // The flags are bits. 1 keeps installed packages not purchased, and 2 keeps purchased or public
  // domain ones. C passes both tests, yet 3 = 1 + 2 lists it once. 7 = 1 + 2 + 4 still lacks 8, so
  // D appears only at 15.
  const Case cases[] = {
      {0, {}},
      {1, {kB, kC}},          // installed and not purchased (C is public domain, not purchased)
      {2, {kA, kC}},          // purchased, or public domain and installed
      {3, {kA, kB, kC}},      // no purchase test; E is superseded by A
      {7, {kA, kB, kC}},      // catalogue-only packages need both 4 and 8
      {15, {kA, kB, kC, kD}},
  };
  ASSERT_EQ(m_library->RegisterHandle(Bstr("q")), S_OK);
  ASSERT_EQ(m_library->ClearFilterKeywordList(Bstr("q")), S_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ASSERT_EQ(m_library->SetQueryFilterFlags(Bstr("q"), c.flags), S_OK);
    EXPECT_EQ(Guids(Query("q").Get()), c.guids);
  }
  // Content types: no sheets leaves nothing here, since every package is a song.
  ASSERT_EQ(m_library->SetQueryContentType(Bstr("q"), FALSE, TRUE), S_OK);
  // The handle still has filter 15 from the last case, which listed four packages, so the empty
  // answer comes from the content type alone.
  EXPECT_TRUE(Guids(Query("q").Get()).empty());
}

// The library tab's query is a new handle with the filter of its address and no words: it
// lists the whole content, not nothing.
TEST_F(QueryTest, ANewHandleWithoutWordsListsThePackagesItsFilterKeeps) {
  // Unlike the other tests, this one does not call ClearFilterKeywordList first: a handle that
  // never had its word list touched must list packages too.
  ASSERT_EQ(m_library->RegisterHandle(Bstr("tab")), S_OK);
  ASSERT_EQ(m_library->SetQueryFilterFlags(Bstr("tab"), 15), S_OK);
  EXPECT_EQ(Guids(Query("tab").Get()), (std::vector<std::string>{kA, kB, kC, kD}));
  // Its first word makes it a search.
  ASSERT_EQ(m_library->AddFilterKeyword(Bstr("tab"), Bstr("alpha")), S_OK);
  EXPECT_EQ(Guids(Query("tab").Get()), (std::vector<std::string>{kA}));
}

TEST_F(QueryTest, KeywordSearchKeepsPackagesThatCarryEveryWord) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> guids;
  };
  // Case does not matter, and neither does the order of the words. "zebra" stands once first and
  // once last, so a word without a match must empty the result whether it is met before or after a
  // word that has one.
  const Case cases[] = {
      {{"piano"}, {kA, kB}},
      {{"Piano", "ALPHA"}, {kA}},
      {{"alpha", "piano"}, {kA}},
      {{"piano", "zebra"}, {}},
      {{"zebra", "piano"}, {}},
      {{"echo"}, {}},  // only the superseded package has it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    com::ComPtr<IPackageResultList> list;
    ASSERT_EQ(m_library->GetPackagesMatchingKeywordList(3, 0, TRUE, TRUE, TRUE, ListOf(c.words).Get(), list.Put()),
              S_OK);
    EXPECT_EQ(Guids(list.Get()), c.guids);
  }
  com::ComPtr<IPackageResultList> list;
  // A missing word list is an error, unlike a handle without words, which lists everything its
  // filter keeps.
  EXPECT_EQ(m_library->GetPackagesMatchingKeywordList(3, 0, TRUE, TRUE, TRUE, nullptr, list.Put()), E_FAIL);
  // A named query with keywords searches, with its own flags.
  ASSERT_EQ(m_library->RegisterHandle(Bstr("k")), S_OK);
  ASSERT_EQ(m_library->AddFilterKeyword(Bstr("k"), Bstr("piano")), S_OK);
  ASSERT_EQ(m_library->SetQueryFilterFlags(Bstr("k"), 2), S_OK);
  // The word alone finds A and B, as in the first case above. Filter 2 then drops B, which is
  // installed but not purchased.
  EXPECT_EQ(Guids(Query("k").Get()), (std::vector<std::string>{kA}));
}

TEST_F(QueryTest, SortOrdersInBothDirections) {
  struct Case {
    LONG order;
    bool ascending;
    std::vector<std::string> titles;
  };
  // Order 0 ignores the direction. People are compared by last name, so "Zoe Adams" sorts as
  // "Adams Zoe", and B, which has no author, stays first in both directions. A missing instrument
  // behaves differently: C comes first ascending and last descending. Order 4 gives the same
  // results as order 3 for these packages.
  const Case cases[] = {
      {0, true, {"Alpha", "Bravo", "Charlie"}},
      {0, false, {"Alpha", "Bravo", "Charlie"}},
      {1, true, {"Alpha", "Bravo", "Charlie"}},
      {1, false, {"Charlie", "Bravo", "Alpha"}},
      // Authors "Adams Zoe", none, "Brown Mary": no author comes first both ways.
      {2, true, {"Bravo", "Alpha", "Charlie"}},
      {2, false, {"Bravo", "Charlie", "Alpha"}},
      // Artists "Davis Miles", "Coltrane John", "Evans Bill".
      {3, true, {"Bravo", "Alpha", "Charlie"}},
      {3, false, {"Charlie", "Alpha", "Bravo"}},
      {4, true, {"Bravo", "Alpha", "Charlie"}},
      {4, false, {"Charlie", "Alpha", "Bravo"}},
      // Instruments "Piano", "Bass,Piano", none.
      {5, true, {"Charlie", "Bravo", "Alpha"}},
      {5, false, {"Alpha", "Bravo", "Charlie"}},
  };
  ASSERT_EQ(m_library->RegisterHandle(Bstr("s")), S_OK);
  ASSERT_EQ(m_library->ClearFilterKeywordList(Bstr("s")), S_OK);
  ASSERT_EQ(m_library->SetQueryFilterFlags(Bstr("s"), 3), S_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + (c.ascending ? " ascending" : " descending"));
    // One handle serves all cases, so each query also has to drop the order left by the case
    // before.
    ASSERT_EQ(m_library->SetQuerySortOrder(Bstr("s"), c.order, c.ascending), S_OK);
    EXPECT_EQ(Titles(Query("s").Get()), c.titles);
  }
}

TEST_F(QueryTest, GroupedQueriesAndTheirCache) {
  ASSERT_EQ(m_library->RegisterHandle(Bstr("g")), S_OK);
  ASSERT_EQ(m_library->ClearFilterKeywordList(Bstr("g")), S_OK);
  ASSERT_EQ(m_library->SetQueryFilterFlags(Bstr("g"), 3), S_OK);
  com::ComPtr<IGroupResultList> groups;
  ASSERT_EQ(m_library->GetQueryGroups(Bstr("g"), groups.Put()), S_OK);
  INT count = 0;
  ASSERT_EQ(groups->GetCount(&count), S_OK);
  // No grouping has been chosen, so the three packages form a single group.
  EXPECT_EQ(count, 1);
  com::ComPtr<IPackageResultList> sheetMusic;
  ASSERT_EQ(groups->GetGroupAt(0, sheetMusic.Put()), S_OK);
  OwnedBstr name;
  sheetMusic->GetName(name.Put());
  EXPECT_EQ(name.Text(), u"Sheet Music");
  EXPECT_EQ(groups->GetGroupAt(1, sheetMusic.Put()), E_FAIL);

  // Without a setter in between, the cached list comes back with E_FAIL.
  com::ComPtr<IGroupResultList> again;
  EXPECT_EQ(m_library->GetQueryGroups(Bstr("g"), again.Put()), E_FAIL);
  // The very same object comes back, not an equal copy. A caller that discards the output because
  // of E_FAIL would lose a valid list.
  EXPECT_EQ(again.Get(), groups.Get());

  // Changing the grouping discards the cached list, so the next request builds a new one and
  // returns S_OK again.
  ASSERT_EQ(m_library->SetGroupSongsBy(Bstr("g"), 1), S_OK);
  com::ComPtr<IGroupResultList> byArtist;
  ASSERT_EQ(m_library->GetQueryGroups(Bstr("g"), byArtist.Put()), S_OK);
  std::vector<std::string> names;
  byArtist->Reset();
  LONG more = FALSE;
  while (SUCCEEDED(byArtist->MoreAvailable(&more)) && more) {
    com::ComPtr<IPackageResultList> group;
    byArtist->CurrentItem(group.Put());
    OwnedBstr groupName;
    group->GetName(groupName.Put());
    names.push_back(Utf8(groupName.Text()));
    byArtist->Next();
  }
  // Groups are ordered by the name as written, first name first: Bill, John, Miles. Sorting
  // packages by artist goes by last name and would put Coltrane before Davis and Evans.
  EXPECT_EQ(names, (std::vector<std::string>{"Bill Evans", "John Coltrane", "Miles Davis"}));
  INT total = 0;
  ASSERT_EQ(byArtist->GetTotalPackages(&total), S_OK);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(m_library->GetQueryGroups(Bstr("x"), byArtist.Put()), E_FAIL);
}

TEST_F(QueryTest, SinglePackageAnswers) {
  LONG flag = FALSE;
  ASSERT_EQ(m_library->PackageExists(Bstr(kD), &flag), S_OK);
  // D is in the catalogue, but that is not enough to exist here; the call itself still succeeds.
  EXPECT_EQ(flag, FALSE);
  ASSERT_EQ(m_library->IsInstalled(Bstr(kB), &flag), S_OK);
  EXPECT_EQ(flag, TRUE);
  ASSERT_EQ(m_library->IsPD(Bstr(kC), &flag), S_OK);
  EXPECT_EQ(flag, TRUE);
  ASSERT_EQ(m_library->IsPD(Bstr(kA), &flag), S_OK);
  EXPECT_EQ(flag, FALSE);
  OwnedBstr text;
  ASSERT_EQ(m_library->GetSummaryString(Bstr(kD), text.Put()), S_OK);
  // The summary is available for a package that is only catalogued.
  EXPECT_EQ(text.Text(), u"d");
  ASSERT_EQ(m_library->GetPackageCodeFromGuid(Bstr(kB), text.Put()), S_OK);
  EXPECT_EQ(text.Text(), u"BB_S2");
  com::ComPtr<IStringList> artists;
  ASSERT_EQ(m_library->GetArtists(Bstr(kB), artists.Put()), S_OK);
  // Only the values of the "Artist" code are returned; B's two instruments carry another code and
  // stay out.
  EXPECT_EQ(Strings(artists.Get()), (std::vector<std::string>{"John Coltrane"}));
  LONG count = 0;
  ASSERT_EQ(m_library->GetGroupCount(&count), S_OK);
  ASSERT_GE(count, 2);
  ASSERT_EQ(m_library->GetGroupAt(1, text.Put()), S_OK);
  EXPECT_EQ(text.Text(), u"Installed Content");
  // Valid positions run from 0 to count - 1, so the count itself is the first one refused.
  EXPECT_EQ(m_library->GetGroupAt(count, text.Put()), E_FAIL);
  ASSERT_EQ(m_library->IsValidClassificationKeyword(Bstr("All Content"), &flag), S_OK);
  EXPECT_EQ(flag, TRUE);
  ASSERT_EQ(m_library->SetActiveClassificationKeyword(Bstr("Artist"), &flag), S_OK);
  EXPECT_EQ(flag, TRUE);
  ASSERT_EQ(m_library->GetActiveClassificationKeywordCount(&count), S_OK);
  // Counts the keywords of the classification made active just above, so the two calls belong in
  // this order. Three artists are known: Miles Davis, John Coltrane and Bill Evans.
  EXPECT_EQ(count, 3);
}

} // namespace
} // namespace library::testing
