// Update passes of the index engine through the library object, over the real catalogue and
// package stores: progress, saves, notifications, stops, and queries while a pass runs.

#include "content/library/CIndexFileSet.h"
#include "content/library/CListreaderProxy.h"
#include "content/library/CPackageList.h"
#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/library/SearchMember.h"
#include "content/library/SplitIntoWords.h"
#include "content/library/tests/LibraryFixture.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/tests/GoldenFile.h"
#include "platform/sys/FakeMessageTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

namespace library::testing {
namespace {

const std::string kInstalled = catalog::testing::GuidOf(1);
const std::string kCatalogued = catalog::testing::GuidOf(2);

const std::vector<sys::RecordedMessage> kIndexMessages = {
    {0x3400, 0, 0, false}, {0x3401, 0, 0, false}, {0x3402, 0, 0, false}};

/// The bytes of a search member with one entry filed under `word`.
std::string SearchMemberBytes(const std::u16string& word, const std::u16string& url) {
  archive::MemorySink sink;
  CArchive ar(sink);
  WriteSearchMember(ar, {{word, {{url, u"Member page"}}}});
  ar.Close();
  return std::string(sink.Bytes().begin(), sink.Bytes().end());
}

/// Waits until a stop of `engine`'s thread has been asked for; false after 20 s.
bool WaitUntilStopRequested(const CLibraryIndexEngine& engine) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!engine.IsStopRequested()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class IndexEngineTest : public LibraryFixture {
 protected:
  IndexEngineTest() {
    Catalogue(kInstalled, "AB_S1", "Autumn Leaves", "installed summary",
              "<Nerb:Keyword ClassificationCode=\"Artist\">Joseph Kosma</Nerb:Keyword>",
              "<Nerb:PackageLayoutSummary FileName=\"l.xml\"><Nerb:PageSummary FileName=\"p1.xml\">"
              "<Nerb:Title>Verse</Nerb:Title></Nerb:PageSummary></Nerb:PackageLayoutSummary>");
    Catalogue(kCatalogued, "CD_S2", "Blue Moon", "Don't stop-me now");
    const std::string folder = InstalledPackage(
        "autumn", "AB_S1", "Purchased",
        {{"SearchIndex.edx", SearchMemberBytes(u"harmony", u"x-nerb://package." + Utf16(kInstalled) + u"/p1.xml")}});
    WritePackageList({{kInstalled, folder}});
  }

  std::shared_ptr<CLibraryIndexEngine> Engine() { return m_library->Engine(); }

  void AssignReporter(CStatusReporter* reporter) {
    VARIANT pointer{};
    pointer.vt = VT_BYREF;
    pointer.byref = reporter;
    ASSERT_EQ(m_library->AssignStatusReporter(pointer), S_OK);
  }

  std::shared_ptr<sys::FakeMessageTarget> m_window = std::make_shared<sys::FakeMessageTarget>();
  sys::HWND m_handle = sys::RegisterMessageTarget(m_window);
  RecordingReporter m_reporter;

  ~IndexEngineTest() override { sys::UnregisterMessageTarget(m_handle); }
};

TEST_F(IndexEngineTest, SynchronousPassIndexesSavesReportsAndPosts) {
  MakeLibrary();
  AssignReporter(&m_reporter);
  ASSERT_EQ(m_library->AddNotifyee(m_handle), S_OK);
  EXPECT_TRUE(m_window->Messages().empty());

  ASSERT_EQ(m_library->UpdateSynchronous(), S_OK);
  // One installed and one catalogue-only package: 0, one value per package (the count starts
  // again for the catalogue-only list), 1000.
  EXPECT_EQ(m_reporter.Values(), (std::vector<int>{0, 1, 1, 1000}));
  EXPECT_EQ(m_window->Messages(), kIndexMessages);
  for (int file = 0; file < static_cast<int>(kIndexFileCount); ++file) {
    const std::string path = Engine()->FileSet().PathOf(static_cast<IndexFile>(file));
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(Engine()->FileSet().MarkerPath()));

  // The installed package's member, its catalogue words and the summary words of the
  // catalogue-only one are all searchable.
  com::ComPtr<IStringList> words;
  ASSERT_EQ(m_library->GetKeywordList(words.Put()), S_OK);
  const std::vector<std::string> all = Strings(words.Get());
  for (const char* word : {"harmony", "autumn", "stop", "me", "now"}) {
    EXPECT_NE(std::find(all.begin(), all.end(), word), all.end()) << word;
  }
  // The catalogue-only package's summary line, as asked and as saved in the package list.
  OwnedBstr summary;
  ASSERT_EQ(m_library->GetSummaryString(Bstr(kCatalogued), summary.Put()), S_OK);
  EXPECT_EQ(FromBstr(summary.Get()), u"Don't stop-me now");
  CListreaderProxy noCatalogue(nullptr);
  CPackageList saved(noCatalogue);
  ASSERT_TRUE(saved.Load(Engine()->FileSet().PathOf(IndexFile::PackageList)));
  EXPECT_EQ(saved.CatalogueOnlySummary(Utf16(kCatalogued)), u"Don't stop-me now");
  LONG exists = FALSE;
  ASSERT_EQ(m_library->PackageExists(Bstr(kInstalled), &exists), S_OK);
  EXPECT_EQ(exists, TRUE);
  LONG installed = TRUE;
  ASSERT_EQ(m_library->IsInstalled(Bstr(kCatalogued), &installed), S_OK);
  EXPECT_EQ(installed, FALSE);
  ASSERT_EQ(m_library->IsInstalled(Bstr(kInstalled), &installed), S_OK);
  EXPECT_EQ(installed, TRUE);

  // A window added after a pass that posted hears of it at once.
  auto late = std::make_shared<sys::FakeMessageTarget>();
  const sys::HWND lateHandle = sys::RegisterMessageTarget(late);
  ASSERT_EQ(m_library->AddNotifyee(lateHandle), S_OK);
  EXPECT_EQ(late->Messages(), kIndexMessages);
  sys::UnregisterMessageTarget(lateHandle);

  // Nothing new: 0 and 1000, the files saved again, nothing posted; a window added after
  // such a pass waits for one that finds something.
  m_reporter.Clear();
  ASSERT_EQ(m_library->UpdateSynchronous(), S_OK);
  EXPECT_EQ(m_reporter.Values(), (std::vector<int>{0, 1000}));
  EXPECT_EQ(m_window->Messages().size(), 3u);
  auto later = std::make_shared<sys::FakeMessageTarget>();
  const sys::HWND laterHandle = sys::RegisterMessageTarget(later);
  ASSERT_EQ(m_library->AddNotifyee(laterHandle), S_OK);
  EXPECT_TRUE(later->Messages().empty());
  sys::UnregisterMessageTarget(laterHandle);
}

TEST_F(IndexEngineTest, WorkerPassPostsWhenDoneAndKeepsTheFirstReporter) {
  MakeLibrary();
  AssignReporter(&m_reporter);
  RecordingReporter second;
  AssignReporter(&second);
  ASSERT_EQ(m_library->AddNotifyee(m_handle), S_OK);
  ASSERT_EQ(m_library->AddNotifyee(nullptr), S_OK);
  ASSERT_EQ(m_library->Update(), S_OK);
  EXPECT_EQ(m_window->WaitForMessages(3, 20000), kIndexMessages);
  EXPECT_EQ(m_reporter.Values().back(), 1000);
  EXPECT_TRUE(second.Values().empty());

  VARIANT notPointer{};
  notPointer.vt = VT_I4;
  EXPECT_EQ(m_library->AssignStatusReporter(notPointer), E_FAIL);
  VARIANT nullPointer{};
  nullPointer.vt = VT_BYREF;
  EXPECT_EQ(m_library->AssignStatusReporter(nullPointer), E_FAIL);
}

TEST_F(IndexEngineTest, StopDuringAPassReturnsAfterTheCurrentPackageAndSavesNothing) {
  MakeLibrary();
  ASSERT_EQ(m_library->AddNotifyee(m_handle), S_OK);
  m_gated->Close(kInstalled);
  ASSERT_EQ(m_library->Update(), S_OK);
  ASSERT_TRUE(m_gated->WaitUntilHeld(20000));
  LONG updating = FALSE;
  ASSERT_EQ(m_library->IsUpdating(&updating), S_OK);
  EXPECT_EQ(updating, TRUE);
  const std::string packageList = Engine()->FileSet().PathOf(IndexFile::PackageList);

  const std::shared_ptr<CLibraryIndexEngine> engine = Engine();
  auto cleanup = std::async(std::launch::async, [&] { return m_library->Cleanup(); });
  ASSERT_TRUE(WaitUntilStopRequested(*engine));
  // Cleanup waits for the thread, which is held inside the package; let it go.
  EXPECT_EQ(cleanup.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  m_gated->Open();
  EXPECT_EQ(cleanup.get(), S_OK);
  EXPECT_FALSE(std::filesystem::exists(packageList));
  EXPECT_TRUE(m_window->Messages().empty());
  EXPECT_EQ(m_library->Update(), E_FAIL);
  EXPECT_EQ(m_library->UpdateSynchronous(), E_FAIL);
  EXPECT_EQ(m_library->IsUpdating(&updating), E_FAIL);
}

/// A word of letters only (summary words take no digits) that names the number `n`.
std::string LetterWordOf(int n) {
  std::string word = "pkg";
  for (; n > 0; n /= 26) word += static_cast<char>('a' + n % 26);
  return word;
}

TEST_F(IndexEngineTest, AStopInALongPassLeavesTheSavedIndexAsItWasAndTheNextStartIndexesTheRest) {
  MakeLibrary();
  ASSERT_EQ(m_library->UpdateSynchronous(), S_OK);
  // The package list is written at every save: its time tells whether a pass saved.
  const std::string packageList = Engine()->FileSet().PathOf(IndexFile::PackageList);
  const std::string marker = Engine()->FileSet().MarkerPath();
  const auto savedTime = std::filesystem::last_write_time(packageList);
  ASSERT_EQ(m_library->Cleanup(), S_OK);

  // Many packages arrive; the exit comes while the pass is halfway through them.
  constexpr int kArrived = 200;
  for (int n = 1; n <= kArrived; ++n)
    Catalogue(catalog::testing::GuidOf(100 + n), "PK_S" + std::to_string(n), "Title", LetterWordOf(n));
  MakeLibrary();
  AssignReporter(&m_reporter);
  m_gated->Close(catalog::testing::GuidOf(100 + kArrived / 2));
  ASSERT_EQ(m_library->Update(), S_OK);
  ASSERT_TRUE(m_gated->WaitUntilHeld(20000));
  const std::shared_ptr<CLibraryIndexEngine> engine = Engine();
  auto cleanup = std::async(std::launch::async, [&] { return m_library->Cleanup(); });
  // The gate opens only once the stop is asked for, or the pass could run to its end first.
  ASSERT_TRUE(WaitUntilStopRequested(*engine));
  m_gated->Open();
  EXPECT_EQ(cleanup.get(), S_OK);
  const std::vector<int> progress = m_reporter.Values();
  ASSERT_FALSE(progress.empty());
  EXPECT_LT(*std::max_element(progress.begin(), progress.end()), 1000) << "the pass ended before its last package";
  EXPECT_EQ(std::filesystem::last_write_time(packageList), savedTime) << "nothing of the stopped pass was saved";
  EXPECT_FALSE(std::filesystem::exists(marker)) << "no save was left half done";

  // The next start reads the index of the last whole pass and indexes every new package.
  MakeLibrary();
  com::ComPtr<IStringList> before;
  ASSERT_EQ(m_library->GetKeywordList(before.Put()), S_OK);
  std::vector<std::string> words = Strings(before.Get());
  EXPECT_NE(std::find(words.begin(), words.end(), "harmony"), words.end());
  EXPECT_EQ(std::find(words.begin(), words.end(), LetterWordOf(kArrived)), words.end());
  ASSERT_EQ(m_library->UpdateSynchronous(), S_OK);
  com::ComPtr<IStringList> after;
  ASSERT_EQ(m_library->GetKeywordList(after.Put()), S_OK);
  words = Strings(after.Get());
  for (int n : {1, kArrived / 2, kArrived}) {
    EXPECT_NE(std::find(words.begin(), words.end(), LetterWordOf(n)), words.end()) << LetterWordOf(n);
  }
}

TEST_F(IndexEngineTest, QueriesAnswerFromTheIndexWhileAPassIsHeld) {
  MakeLibrary();
  ASSERT_EQ(m_library->UpdateSynchronous(), S_OK);
  ASSERT_EQ(m_library->AddNotifyee(m_handle), S_OK);
  ASSERT_EQ(m_window->Messages().size(), 3u);
  // A second catalogue-only package arrives; its pass is held inside it.
  const std::string held = catalog::testing::GuidOf(3);
  Catalogue(held, "EF_S3", "Caravan", "desert caravan");
  m_gated->Close(held);
  ASSERT_EQ(m_library->Update(), S_OK);
  ASSERT_TRUE(m_gated->WaitUntilHeld(20000));

  auto answers = std::async(std::launch::async, [&] {
    com::ComPtr<IPackageResultList> found;
    EXPECT_EQ(m_library->GetPackagesMatchingKeywordList(3, 0, TRUE, TRUE, TRUE, ListOf({"Harmony"}).Get(),
                                                        found.Put()),
              S_OK);
    INT count = 0;
    found->GetCount(&count);
    com::ComPtr<IStringList> words;
    EXPECT_EQ(m_library->GetKeywordList(words.Put()), S_OK);
    const std::vector<std::string> all = Strings(words.Get());
    EXPECT_EQ(std::find(all.begin(), all.end(), "desert"), all.end());
    // While busy the package list file answers: the catalogue-only package is not listed.
    LONG installed = TRUE;
    EXPECT_EQ(m_library->IsInstalled(Bstr(kCatalogued), &installed), S_OK);
    EXPECT_EQ(installed, FALSE);
    EXPECT_EQ(m_library->IsInstalled(Bstr(kInstalled), &installed), S_OK);
    EXPECT_EQ(installed, TRUE);
    return count;
  });
  ASSERT_EQ(answers.wait_for(std::chrono::seconds(20)), std::future_status::ready)
      << "a query waited for the pass";
  EXPECT_EQ(answers.get(), 1);

  m_gated->Open();
  EXPECT_EQ(m_window->WaitForMessages(6, 20000).size(), 6u);
}

// The index files of a pass over packages of every kind the pass tells apart: titled pages
// and elements (places with '#'), classified and LegacyID keywords, books by page count and by
// code, a purchased configuration, artists, an installed package's search member and a
// catalogue-only summary. Each file must keep its exact bytes; the package list is left out,
// since it holds the scratch folder's paths.
TEST_F(IndexEngineTest, PassOverAVariedCatalogueWritesTheKnownBytes) {
  const std::string keywords =
      "<Nerb:Keyword ClassificationCode=\"Instrument\">Alto Sax</Nerb:Keyword>"
      "<Nerb:Keyword ClassificationCode=\"Style\">Bossa Nova</Nerb:Keyword>"
      "<Nerb:Keyword ClassificationCode=\"LegacyID\">X12</Nerb:Keyword>"
      "<Nerb:Keyword ClassificationCode=\"Artist\">Astrud Gilberto</Nerb:Keyword>";
  Catalogue(catalog::testing::GuidOf(3), "EF_S3", "The Girl from Ipanema (No. 2)", "bossa", keywords,
            "<Nerb:PackageLayoutSummary FileName=\"l.xml\">"
            "<Nerb:PageSummary FileName=\"p1.xml\"><Nerb:Title>Intro</Nerb:Title>"
            "<Nerb:ElementSummary ElementCode=\"e1\"><Nerb:Title>Bridge</Nerb:Title></Nerb:ElementSummary>"
            "<Nerb:ElementSummary ElementCode=\"e2\"/></Nerb:PageSummary>"
            "<Nerb:PageSummary FileName=\"p2.xml\"><Nerb:Title>Coda</Nerb:Title></Nerb:PageSummary>"
            "</Nerb:PackageLayoutSummary>");
  Catalogue(catalog::testing::GuidOf(4), "GHIJ", "Method Book One", "lessons",
            "<Nerb:Keyword ClassificationCode=\"Style\">Bossa Nova</Nerb:Keyword>"
            "<Nerb:CurrentPackageConfiguration Mode=\"Purchased\"/>",
            "<Nerb:PackageLayoutSummary FileName=\"l.xml\">"
            "<Nerb:PageSummary FileName=\"a.xml\"><Nerb:Title>Lesson 1</Nerb:Title></Nerb:PageSummary>"
            "<Nerb:PageSummary FileName=\"b.xml\"><Nerb:Title>Lesson 2</Nerb:Title></Nerb:PageSummary>"
            "<Nerb:PageSummary FileName=\"c.xml\"><Nerb:Title>Lesson 3</Nerb:Title></Nerb:PageSummary>"
            "</Nerb:PackageLayoutSummary>");
  Catalogue(catalog::testing::GuidOf(5), "KL_x5", "Alto Etudes", "etudes",
            "<Nerb:Keyword ClassificationCode=\"Instrument\">Alto Sax</Nerb:Keyword>"
            "<Nerb:CurrentPackageConfiguration Mode=\"Trial\"/>",
            "<Nerb:PackageLayoutSummary FileName=\"l.xml\">"
            "<Nerb:PageSummary FileName=\"e.xml\"><Nerb:Title>Etude</Nerb:Title></Nerb:PageSummary>"
            "</Nerb:PackageLayoutSummary>");
  MakeLibrary();
  ASSERT_EQ(m_library->UpdateSynchronous(), S_OK);
  for (int file = 0; file < static_cast<int>(kIndexFileCount); ++file) {
    if (static_cast<IndexFile>(file) == IndexFile::PackageList) continue;
    const std::string name = IndexFileName(static_cast<IndexFile>(file));
    SCOPED_TRACE(name);
    EXPECT_TRUE(archivetest::MatchesGolden(std::string(ZOLM_TEST_DATA) + "/index-pass", name + ".golden",
                                           archivetest::ReadFileBytes(Engine()->FileSet().PathOf(
                                               static_cast<IndexFile>(file)))));
  }
}

TEST(SummaryWords, LettersAndApostrophesMakeWords) {
  const auto words = [](std::u16string_view text) {
    std::vector<std::u16string> found;
    ForEachSummaryWord(text, [&](std::u16string_view word) { found.emplace_back(word); });
    return found;
  };
  EXPECT_EQ(words(u"Don't stop-me now"), (std::vector<std::u16string>{u"Don't", u"stop", u"me", u"now"}));
  EXPECT_EQ(words(u"  42 B\u00C4R,"), (std::vector<std::u16string>{u"B\u00C4R"}));
  EXPECT_TRUE(words(u"").empty());
}

TEST_F(IndexEngineTest, BookPackagesByPageCountAndCode) {
  struct Case {
    const char* name;
    const char* code;
    int pages;
    bool layout;
    bool book;
  };
  const Case cases[] = {
      {"two pages, _s code", "AB_s1", 2, true, false},
      {"two pages, _S code", "AB_S1", 2, true, false},
      {"two pages, _x code", "AB_x1", 2, true, true},
      {"two pages, no underscore", "ABCD", 2, true, true},
      {"two pages, short code", "AB_", 2, true, false},
      {"three pages, _s code", "AB_s1", 3, true, true},
      {"no layout summary", "ABCD", 0, false, false},
  };
  MakeLibrary();
  int n = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string guid = catalog::testing::GuidOf(n++);
    std::string pages;
    for (int i = 0; i < c.pages; ++i) {
      pages += "<Nerb:PageSummary FileName=\"p" + std::to_string(i) + ".xml\"/>";
    }
    Catalogue(guid, c.code, "t", "s", "",
              c.layout ? "<Nerb:PackageLayoutSummary>" + pages + "</Nerb:PackageLayoutSummary>" : "");
    EXPECT_EQ(Engine()->IsBookPackage(Utf16(guid)), c.book);
    LONG book = FALSE;
    ASSERT_EQ(m_library->IsBook(Bstr(guid), &book), S_OK);
    EXPECT_EQ(book != FALSE, c.book);
  }
}

} // namespace
} // namespace library::testing
