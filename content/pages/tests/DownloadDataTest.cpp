// What the download side reads and shows without windows: the purchased-package list, the
// download dialog's progress lines and position, and the package codes it accepts.
#include "content/pages/download/CatalogUpdates.h"
#include "content/pages/download/DownloadProgressText.h"
#include "content/pages/download/PackageCode.h"
#include "content/pages/download/PathList.h"
#include "content/pages/download/VersionNumber.h"
#include "content/pages/download/PurchasedList.h"

#include <gtest/gtest.h>

#include <set>

namespace pages {
namespace {

std::string List(const std::string& packages) {
  return R"(<Nerb:PurchasedPackageList xmlns:Nerb="urn:schemas-corvane:nerb">)" + packages +
         "</Nerb:PurchasedPackageList>";
}

/// Bookkeeping where "old" packages need their update, "pd" is public domain and "known" has
/// the catalogue title "Known Title".
PurchasedListChecks Checks(std::vector<std::string>* updateQuestions = nullptr) {
  PurchasedListChecks checks;
  checks.isUpdateNeeded = [updateQuestions](const std::string& code, const std::string& time) {
    if (updateQuestions) updateQuestions->push_back(code + "@" + time);
    return code != "current";
  };
  checks.titleOf = [](const std::string& code) { return code == "known" ? std::string("Known Title") : std::string(); };
  checks.isPublicDomain = [](const std::string& code) { return code == "pd"; };
  return checks;
}

TEST(PurchasedList, OffersWantedPackagesThatNeedTheirUpdate) {
  const struct {
    const char* name;
    std::string package;
    std::vector<PurchasedEntry> offered;
  } cases[] = {
      {"listed title", R"(<Nerb:PurchasedPackage PackageCode="a1" ModificationTime="t" Title="Song &lt;b&gt;"/>)",
       {{"a1", "Song <b>"}}},
      {"download 1 counts", R"(<Nerb:PurchasedPackage PackageCode="a1" ModificationTime="t" Download="1" Title="x"/>)",
       {{"a1", "x"}}},
      {"download 0 never", R"(<Nerb:PurchasedPackage PackageCode="a1" ModificationTime="t" Download="0" Title="x"/>)",
       {}},
      {"no time no offer", R"(<Nerb:PurchasedPackage PackageCode="a1" Title="x"/>)", {}},
      {"up to date", R"(<Nerb:PurchasedPackage PackageCode="current" ModificationTime="t" Title="x"/>)", {}},
      {"catalogue title", R"(<Nerb:PurchasedPackage PackageCode="known" ModificationTime="t"/>)",
       {{"known", "Known Title"}}},
      {"unknown title", R"(<Nerb:PurchasedPackage PackageCode="b2" ModificationTime="t"/>)", {{"b2", kUnknownTitle}}},
      {"public domain", R"(<Nerb:PurchasedPackage PackageCode="pd" ModificationTime="t" Title="x"/>)", {}},
      {"code with a path", R"(<Nerb:PurchasedPackage PackageCode="../x" ModificationTime="t" Title="x"/>)", {}},
      {"no code", R"(<Nerb:PurchasedPackage ModificationTime="t" Title="x"/>)", {}},
      {"other namespace", R"(<PurchasedPackage PackageCode="a1" ModificationTime="t" Title="x"/>)", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto offered = ReadPurchasedList(List(c.package), Checks());
    ASSERT_TRUE(offered);
    EXPECT_EQ(*offered, c.offered);
  }
}

TEST(PurchasedList, KeepsServerOrderAndAsksWithTheListedTime) {
  std::vector<std::string> questions;
  const auto offered = ReadPurchasedList(
      List(R"(<Nerb:PurchasedPackage PackageCode="z9" ModificationTime="2024-01-02" Title="Z"/>)"
           R"(<Nerb:PurchasedPackage PackageCode="a1" ModificationTime="2023-05-06" Title="A"/>)"),
      Checks(&questions));
  ASSERT_TRUE(offered);
  EXPECT_EQ(*offered, (std::vector<PurchasedEntry>{{"z9", "Z"}, {"a1", "A"}}));
  EXPECT_EQ(questions, (std::vector<std::string>{"z9@2024-01-02", "a1@2023-05-06"}));
}

TEST(PurchasedList, BrokenDocumentsOfferNothing) {
  for (const char* bytes : {"", "<Nerb:PurchasedPackageList", "not xml at all", "<a><b></a>"}) {
    SCOPED_TRACE(bytes);
    EXPECT_FALSE(ReadPurchasedList(bytes, Checks()));
  }
}

TEST(DownloadProgressText, FillsPlaceholdersAndEmptiesLinesWithoutValues) {
  const struct {
    const char* pattern;
    DownloadProgress progress;
    const char* shown;
  } cases[] = {
      {"%bC of %bT kb", {}, ""},
      {"%bC of %bT kb", {.bytesDone = 1500, .bytesTotal = 3000}, "1 of 3 kb"},
      {"%bC of %bT kb", {.bytesDone = 200, .bytesTotal = 400}, "1 of 1 kb"},
      {"File: %n of %N", {.fileIndex = 0, .fileCount = -1}, ""},
      {"File: %n of %N", {.fileIndex = 1, .fileCount = 5}, "File: 2 of 5"},
      {"Title: %T", {.title = "Song"}, "Title: Song"},
      {"Title: %T", {.title = "100%d %T"}, "Title: 100%d %T"},
      {"Title: %T", {}, ""},
      {"%s seconds left", {.percent = 50, .bytesDone = 10}, ""},
      {"%d", {.description = "Connecting"}, "Connecting"},
      {"%d", {.description = std::nullopt}, ""},
      {"%p%% %r", {.percent = 40}, "40%% "},
      {"%P", {.fileIndex = 1, .fileCount = 5, .percent = 50}, "30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FillProgressText(c.pattern, c.progress), c.shown);
  }
}

TEST(DownloadProgressText, OverallPositionSharesTheBarBetweenFiles) {
  const struct {
    int fileIndex, fileCount;
    long percent;
    int position;
  } cases[] = {
      {0, -1, 50, 5},   // list downloads count as ten files
      {0, 0, 100, 10},
      {1, 5, 0, 20},    // the first of four installed packages in a configuration refresh
      {1, 5, 50, 30},
      {1, 5, 49, 29},   // each share is truncated on its own
      {2, 3, -1, 66},
      {0, 1, 100, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fileIndex << "/" << c.fileCount << " at " << c.percent);
    EXPECT_EQ(OverallPosition({.fileIndex = c.fileIndex, .fileCount = c.fileCount, .percent = c.percent}), c.position);
  }
}

TEST(PackageCode, OnlyNamesThatStayInTheFolderAndThatTheDownloadManagerTakes) {
  for (const char* good : {"abc", "A_1_b2", "x", "7"}) EXPECT_TRUE(IsPackageCode(good)) << good;
  for (const std::string_view bad :
       {"", ".", "..", "a/b", "../x", "a b", "a\\b", "a%2f", "a\n", "a-b", "a.b", "_a", "a_", "\xc3\xa9"})
    EXPECT_FALSE(IsPackageCode(bad)) << bad;
  EXPECT_FALSE(IsPackageCode(std::string_view("a\0b", 3))) << "an embedded NUL";
}

TEST(PathList, SplitsAtDoubleBarsAndKeepsALeadingOneWhole) {
  const struct {
    const char* text;
    std::vector<std::string> paths;
  } cases[] = {
      {"", {}},
      {"/a/one.dpk", {"/a/one.dpk"}},
      {"/a/one.dpk||/b/two.dpk", {"/a/one.dpk", "/b/two.dpk"}},
      {"/a/one.dpk||", {"/a/one.dpk"}},
      {"/a/one.dpk||||/b/two.dpk", {"/a/one.dpk", "/b/two.dpk"}},
      {"||/a/one.dpk", {"||/a/one.dpk"}},
      {"/a/o|ne.dpk", {"/a/o|ne.dpk"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> paths{"kept"};
    SplitPathList(paths, c.text);
    paths.erase(paths.begin());
    EXPECT_EQ(paths, c.paths);
  }
}

TEST(CatalogUpdates, AnUpdateIsNewUnlessItsDateIsEarlierOrItIsTheSameUpdate) {
  const struct {
    const char* file;
    const char* stored;
    bool applied;
  } cases[] = {
      {"PCUpdate2004-5-12-3.xml", "2004-5-12-3", false},
      {"PCUpdate2004-5-12-3.xml", "2004-5-12-2", true},
      {"PCUpdate2004-5-12-3.xml", "2004-5-12-4", true},  // another sequence of the same day
      {"PCUpdate2004-5-12-3.xml", "2004-5-13", false},
      {"PCUpdate2004-5-12-3.xml", "2004-5-11", true},
      {"PCUpdate2004-5-12-3.xml", "", true},
      {"PCUpdate2004-5-12-3.xml", "0", true},
      {"PCUpdate2004-5-12-3.xml", "2004-12-1", false},  // fields compare as numbers
      {"PCUpdate2005-1-1-0.xml", "2004-12-31-9", true},
      {"PCUpdate2004-2-12-1.xml", "2004-2-30-1", true},   // a stored day the month lacks names no date
      {"PCUpdate2004-4-31-1.xml", "2004-4-1-1", false},   // nor does an update's
      {"PCUpdate2004-2-29-1.xml", "2004-2-28", true},     // a leap year's
      {"PCUpdate2003-2-29-1.xml", "2003-2-1", false},     // another year's
      {"x/PCUpdate2004-5-12-4.tar.xml", "2004-5-12-3", true},
      {"PCUpdate2004-5-12-3", "", false},
      {"Update2004-5-12-3.xml", "", false},
      {"pcupdate2004-5-12-3.xml", "", false},
      {"PCUpdatejunk.xml", "2004-5-12-3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " after " + c.stored);
    const auto stamp = CatalogUpdateStamp(c.file);
    EXPECT_EQ(stamp && IsNewCatalogUpdate(*stamp, c.stored), c.applied);
  }
  EXPECT_EQ(CatalogUpdateStamp("PCUpdate2004-5-12-3.xml"), "2004-5-12-3");
  EXPECT_EQ(CatalogUpdateStamp("x/PCUpdate2004-5-12-3.tar.xml"), "2004-5-12-3.tar");  // up to the last "."
}

TEST(CatalogUpdates, TheListNamesItsFilesInOrder) {
  EXPECT_EQ(ReadCatalogUpdateList(R"(<Nerb:PackageCatalogUpdateList xmlns:Nerb="urn:schemas-corvane:nerb">)"
                                  R"(<Nerb:PackageCatalogUpdate FileName="b.xml"/><Nerb:PackageCatalogUpdate/>)"
                                  R"(<Nerb:PackageCatalogUpdate FileName="a &amp; c.xml"/><Other FileName="x"/>)"
                                  R"(</Nerb:PackageCatalogUpdateList>)"),
            (std::vector<std::string>{"b.xml", "a & c.xml"}));
  EXPECT_EQ(ReadCatalogUpdateList("<PackageCatalogUpdateList/>"), std::vector<std::string>{});
  EXPECT_FALSE(ReadCatalogUpdateList("<broken"));
}

TEST(VersionNumber, FieldsCompareAsNumbersAndAreCappedAt65535) {
  EXPECT_LT(VersionNumber("1.2.0.5"), VersionNumber("1.2.0.10"));
  EXPECT_GT(VersionNumber("1.10.0.0"), VersionNumber("1.9.9.9"));
  EXPECT_LT(VersionNumber(""), VersionNumber("0.0.0.1"));
  EXPECT_EQ(VersionNumber("1.70000.0.0"), VersionNumber("1.65535.0.0"));
  const struct {
    const char* text;
    std::uint64_t number;
  } cases[] = {
      {"", 0},
      {"2", 0x0002'0000'0000'0000},
      {"1.2", 0x0001'0002'0000'0000},
      {"1.2.3.4", 0x0001'0002'0003'0004},
      {"v1, build 2 (3) 4.5", 0x0001'0002'0003'0004},
      {"1.1234567890123456.2", 0x0001'0002'0000'0000},  // a run of 16 digits is skipped
      {"1.123456789012345.2", 0x0001'FFFF'0002'0000},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionNumber(c.text), c.number) << c.text;
}

} // namespace
} // namespace pages
