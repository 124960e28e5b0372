// The bytes of the index file sections: string forms, markers, first-form records, foreign
// versions and round trips.

#include "content/library/CIndexSections.h"
#include "content/library/CListreaderProxy.h"
#include "content/library/CStringTable.h"
#include "content/library/LibraryText.h"
#include "content/library/SectionFile.h"
#include "content/library/tests/SectionBytes.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace library {
namespace {

using namespace library::testing;

// Runs a writer against an archive in memory and returns the bytes it produced. The archive holds
// bytes back in a buffer, so it has to be closed before the sink is read; otherwise the end would
// be missing.
std::string Stored(const std::function<void(CArchive&)>& write) {
  archive::MemorySink sink;
  CArchive ar(sink);
  write(ar);
  ar.Close();
  return std::string(sink.Bytes().begin(), sink.Bytes().end());
}

class SectionTest : public ::testing::Test {
 protected:
  // Keyword records hold numbers of URLs and titles, not their texts, and look them up in one
  // table shared by the whole process. Each test points it at its own sections. The destructor
  // clears the pointer before the members are destroyed, so it never refers to a table that is
  // gone.
  SectionTest() { SetSharedUrlTitleTable(&m_sections.urlTitles); }
  ~SectionTest() override { SetSharedUrlTitleTable(nullptr); }

  std::string PathOf(const std::string& name) const { return m_folder.Path() + "/" + name; }

  sys::test::TestFolder m_folder;
  // Declared before the sections because their constructor takes it. It wraps a null reader, so
  // these tests work without a catalogue behind them.
  CListreaderProxy m_catalogue{com::ComPtr<IListreader>()};
  CIndexSections m_sections{m_catalogue};
};

// Thousands of URLs that share their beginning keep the numbers they were added under while
// the lookup grows, are found again by text after the table is stored and read, and a text
// never added is not found.
TEST(CStringTable, NumbersHoldThroughGrowthAndARoundTrip) {
  const auto url = [](int n) { return u"x-nerb://package.{A}/p" + Utf16(std::to_string(n)) + u".xml"; };
  constexpr int kTexts = 3000;
  CStringTable table;
  for (int n = 0; n < kTexts; ++n) {
    // Numbers are given out from 0 without gaps, so the number of a text is also its position for
    // GetAt.
    ASSERT_EQ(table.Add(url(n)), n);
  }
  // One Serialize works in both directions: an archive over a sink makes it write, and the archive
  // over a source further down makes it read.
  const std::string stored = Stored([&](CArchive& ar) { table.Serialize(ar); });
  const std::vector<std::uint8_t> bytes(stored.begin(), stored.end());
  archive::MemorySource source(bytes);
  CArchive ar(source);
  CStringTable read;
  read.Serialize(ar);
  // Both tables get the same checks because their lookups came about differently: one grew while
  // texts were added, the other was filled from stored bytes.
  for (const CStringTable* each : {&table, &read}) {
    EXPECT_EQ(each->Count(), kTexts);
    EXPECT_FALSE(each->HasRepeatedTexts());
    for (int n = 0; n < kTexts; n += 7) {
      EXPECT_EQ(each->Find(url(n)), n);
      EXPECT_EQ(each->GetAt(n), url(n));
    }
    EXPECT_EQ(each->Find(url(kTexts)), -1);
    // The empty text is treated like any other and is not found until it has been added.
    EXPECT_EQ(each->Find(u""), -1);
  }
  // Adding a known text returns its old number and stores nothing, so the table still holds 3000
  // texts and the empty one added next gets number 3000.
  EXPECT_EQ(table.Add(url(17)), 17);
  EXPECT_EQ(table.Add(u""), kTexts);
  EXPECT_EQ(table.Find(u""), kTexts);
}

TEST(SectionStrings, EmptyEndAnd255UnitsTakeTheirForms) {
  // The length is given explicitly because the expected bytes contain zeros, at which a plain
  // literal would be cut off.
  EXPECT_EQ(Stored([](CArchive& ar) { WriteString(ar, u""); }), std::string("\xFF\xFE\xFF\x00", 4));
  EXPECT_EQ(Stored([](CArchive& ar) { WriteString(ar, u"End"); }),
            std::string("\xFF\xFE\xFF\x03\x45\x00\x6E\x00\x64\x00", 10));
  // 255 is the shortest length that needs the long form, since a length byte of FF announces the
  // WORD that follows. The head is 3 + 1 + 2 = 6 bytes, and the units add 2 * 255 = 510.
  const std::u16string long255(255, u'x');
  const std::string bytes = Stored([&](CArchive& ar) { WriteString(ar, long255); });
  ASSERT_EQ(bytes.size(), 6u + 2 * 255);
  EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFE\xFF\xFF\xFF\x00", 6));
}

// A section of several megabytes is written to its file as the archive stores it: the same
// bytes as in memory, with strings and values that straddle the writer's buffer.
TEST_F(SectionTest, LargeSectionFileHoldsTheStoredBytes) {
  // The string lengths run through 0 to 39, so each string and number starts at a changing offset
  // and some of them cross any buffer boundary. The loop makes about 9.4 million bytes and the
  // last string about 2 million more. The lambda runs twice, once for the file and once in memory,
  // so it must depend on nothing but its own counter.
  const auto store = [](CArchive& ar) {
    for (std::uint32_t n = 0; n < 200000; ++n) {
      WriteU32(ar, n);
      WriteString(ar, std::u16string(n % 40, u'a' + static_cast<char16_t>(n % 26)));
    }
    // One value longer than any buffer of the writer.
    WriteString(ar, std::u16string(1 << 20, u'z'));
  };
  ASSERT_TRUE(WriteSectionFile(PathOf("large.idx"), store));
  const std::string expected = Stored(store);
  const std::string bytes = ReadBytes(PathOf("large.idx"));
  EXPECT_EQ(bytes.size(), expected.size());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print megabytes on a mismatch; the message
  // gives the sizes and the offset instead.
  EXPECT_TRUE(bytes == expected) << DifferenceOf(bytes, expected);
}

// A section whose writer fails part-way, after megabytes went to the file, leaves no file:
// nothing half written can be taken for the section.
TEST_F(SectionTest, SectionThatBreaksOffLeavesNoFile) {
  const bool written = WriteSectionFile(PathOf("broken.idx"), [](CArchive& ar) {
    for (std::uint32_t n = 0; n < 1000000; ++n) {
      WriteU32(ar, n);
    }
    // Four million bytes have been handed over by now. The exception does not leave
    // WriteSectionFile: it is turned into the result false.
    throw CArchiveException(CArchiveException::genericException, "the section broke off", ar.Position());
  });
  EXPECT_FALSE(written);
  EXPECT_FALSE(std::filesystem::exists(PathOf("broken.idx")));
}

// Numbers gathered for one write are the bytes of WriteU32 one by one: within the writer's
// buffer, exactly filling it, and past it several times over.
TEST(U32Writer, WritesTheBytesOfSingleValues) {
  for (const std::uint32_t count : {0u, 1u, 128u, 1000u}) {
    SCOPED_TRACE(count);
    // Gives four bytes that can be told apart, so a wrong byte order shows: n = 1 gives
    // 0x01020403, stored as 03 04 02 01. For large n the product wraps round, which is well
    // defined for unsigned numbers.
    const auto value = [](std::uint32_t n) { return n * 0x01020304u + 0xFF; };
    const std::string gathered = Stored([&](CArchive& ar) {
      U32Writer numbers(ar);
      for (std::uint32_t n = 0; n < count; ++n) {
        numbers.Add(value(n));
      }
      // Numbers still gathered reach the archive only here. Without this call the 7 written
      // directly to the archive would come before them, and that is what the trailing value
      // checks. With a count of 0 the flush must add nothing.
      numbers.Flush();
      WriteU32(ar, 7);
    });
    std::string expected;
    for (std::uint32_t n = 0; n < count; ++n) {
      expected += U32(value(n));
    }
    expected += U32(7);
    EXPECT_EQ(gathered, expected) << DifferenceOf(gathered, expected);
  }
}

TEST_F(SectionTest, EmptyPublicDomainListIs64Bytes) {
  ASSERT_TRUE(m_sections.publicDomainList.Save(PathOf("PDList.idx")));
  const std::string expected =
      Wide(u"PDList 1.0") + Wide(u"PD") + U32(0) + Wide(u"NonPD") + U32(0) + Wide(u"End");
  const std::string bytes = ReadBytes(PathOf("PDList.idx"));
  // A string of n units takes 4 + 2n bytes, so the strings take 24, 8, 14 and 10 bytes. With two
  // counts of 4 bytes that makes 64.
  EXPECT_EQ(bytes.size(), 64u);
  EXPECT_EQ(bytes, expected) << DifferenceOf(bytes, expected);
}

// Packages filed in any order are written in ascending order of their GUIDs, each once, and
// read back with their status.
TEST_F(SectionTest, PublicDomainListIsWrittenInAscendingOrder) {
  // {B} appears twice, so seven calls leave six entries, and the count written must be 6.
  const std::u16string publicDomain[] = {u"{F}", u"{B}", u"{D}", u"{A}", u"{E}", u"{C}", u"{B}"};
  const std::u16string notPublicDomain[] = {u"{Z}", u"{X}", u"{Y}"};
  for (const std::u16string& guid : publicDomain) {
    m_sections.publicDomainList.SetStatus(guid, true);
  }
  for (const std::u16string& guid : notPublicDomain) {
    m_sections.publicDomainList.SetStatus(guid, false);
  }
  ASSERT_TRUE(m_sections.publicDomainList.Save(PathOf("PDList.idx")));
  const std::string expected = Wide(u"PDList 1.0") + Wide(u"PD") + U32(6) + Wide(u"{A}") + Wide(u"{B}") +
                               Wide(u"{C}") + Wide(u"{D}") + Wide(u"{E}") + Wide(u"{F}") + Wide(u"NonPD") +
                               U32(3) + Wide(u"{X}") + Wide(u"{Y}") + Wide(u"{Z}") + Wide(u"End");
  const std::string bytes = ReadBytes(PathOf("PDList.idx"));
  EXPECT_EQ(bytes, expected) << DifferenceOf(bytes, expected);
  CPublicDomainList read;
  read.Load(PathOf("PDList.idx"));
  LONG flag = FALSE;
  ASSERT_EQ(read.GetStatus(u"{C}", flag), S_OK);
  EXPECT_EQ(flag, TRUE);
  ASSERT_EQ(read.GetStatus(u"{Y}", flag), S_OK);
  EXPECT_EQ(flag, FALSE);
  // A package that was never filed is an error, which keeps "unknown" apart from "not public
  // domain".
  EXPECT_EQ(read.GetStatus(u"{G}", flag), E_FAIL);
}

// GUIDs that share their first eight units, or of which one begins another, still sort as
// their texts do.
TEST_F(SectionTest, PublicDomainListSortsGuidsOfACommonBeginning) {
  // All five begin with the same eight units, so the order depends on what follows. The text that
  // ends there comes first, then the one with unit 1, then those with "-". Between "-A1}" and
  // "-A}" the "1" (0x31) sorts before the "}" (0x7D), so the longer text comes first.
  const std::u16string guids[] = {u"{0123456-B}", u"{0123456", u"{0123456-A1}", u"{0123456-A}", u"{0123456\u0001"};
  for (const std::u16string& guid : guids) {
    m_sections.publicDomainList.SetStatus(guid, true);
  }
  ASSERT_TRUE(m_sections.publicDomainList.Save(PathOf("PDList.idx")));
  const std::string expected = Wide(u"PDList 1.0") + Wide(u"PD") + U32(5) + Wide(u"{0123456") +
                               Wide(u"{0123456\u0001") + Wide(u"{0123456-A1}") + Wide(u"{0123456-A}") +
                               Wide(u"{0123456-B}") + Wide(u"NonPD") + U32(0) + Wide(u"End");
  const std::string bytes = ReadBytes(PathOf("PDList.idx"));
  EXPECT_EQ(bytes, expected) << DifferenceOf(bytes, expected);
}

TEST_F(SectionTest, BookListOneLoadsWithEmptyTitlesAndSavesAsTwo) {
  WriteBytes(PathOf("BookList.idx"),
             Wide(u"BookList 1.0") + U32(2) + Wide(u"{B}") + Wide(u"{A}") + Wide(u"End"));
  m_sections.bookList.Load(PathOf("BookList.idx"));
  // Filled beforehand, so the check shows that GetTitle empties the output when there is no title
  // instead of leaving the old text.
  std::u16string title = u"x";
  EXPECT_TRUE(m_sections.bookList.Contains(u"{A}"));
  EXPECT_FALSE(m_sections.bookList.GetTitle(u"{B}", title));
  EXPECT_TRUE(title.empty());
  EXPECT_TRUE(m_sections.bookList.SetTitleIfPresent(u"{B}", u"Scales"));
  // Setting a title never adds a book: {C} is refused, and the saved list still counts two.
  EXPECT_FALSE(m_sections.bookList.SetTitleIfPresent(u"{C}", u"None"));
  ASSERT_TRUE(m_sections.bookList.Save(PathOf("BookList.idx")));
  // The new form puts a title after each GUID, empty for {A}. The file listed {B} before {A}, but
  // saving writes them in ascending order.
  const std::string expected = Wide(u"BookList 2.0") + U32(2) + Wide(u"{A}") + Wide(u"") +
                               Wide(u"{B}") + Wide(u"Scales") + Wide(u"End");
  const std::string bytes = ReadBytes(PathOf("BookList.idx"));
  EXPECT_EQ(bytes, expected) << DifferenceOf(bytes, expected);
}

TEST_F(SectionTest, LegacyCodePageStringsAreRead) {
  // Byte strings (no FF FE FF prefix) are text of the legacy code page, CP1252 by default.
  WriteBytes(PathOf("BookList.idx"),
             Ansi("BookList 2.0") + U32(1) + Ansi("{A}") + Ansi("Caf\xE9") + Ansi("End"));
  m_sections.bookList.Load(PathOf("BookList.idx"));
  std::u16string title;
  // The markers are byte strings too, so finding the book at all shows that they are recognised in
  // this form. The single byte E9 becomes the unit U+00E9.
  EXPECT_TRUE(m_sections.bookList.GetTitle(u"{A}", title));
  EXPECT_EQ(title, u"Caf\u00e9");
}

TEST_F(SectionTest, FirstFormPackageRecordIsSizedFromTheFileSystem) {
  const std::string installed = PathOf("Installed.dpk");
  // The old record stores no size, so the 1234 bytes of this file are the only place the expected
  // number can come from.
  WriteBytes(installed, std::string(1234, 'p'));
  const std::u16string installedPath = Utf16(installed);
  // The second section holds a first-form record (no marker, no size) and a second-form
  // record of size 0 whose path the file system does not reach.
  const std::string bytes = Count(1) + Wide(u"{I}") + Count(2) + Wide(u"{A}") +
                            Wide(installedPath) + Wide(u"{A}") + Wide(u"a.xml") + Wide(u"Sum A") +
                            Wide(u"{B}") + Wide(u"Package 2.0") + Wide(u"relative/b.dpk") +
                            Wide(u"{B}") + Wide(u"b.xml") + Wide(u"Sum B") + U32(0) + Count(1) +
                            Wide(u"{C}") + Count(1) + Wide(u"{C}") + Wide(u"Sum C");
  // The file has four parts, each led by its count: the indexed GUIDs, the package records behind
  // their GUIDs, the GUIDs only catalogued, and summaries by GUID. The first string of a record
  // tells its form: after the key {B} comes the marker "Package 2.0", while after {A} the path
  // follows at once, so that record has no marker and no size at its end.
  WriteBytes(PathOf("PackageList.idx"), bytes);
  ASSERT_TRUE(m_sections.packageList.Load(PathOf("PackageList.idx")));
  const CPackage* a = m_sections.packageList.Find(u"{A}");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->installedSize, 1234u);
  EXPECT_EQ(a->configurationFile, u"a.xml");
  EXPECT_EQ(a->summary, u"Sum A");
  ASSERT_NE(m_sections.packageList.Find(u"{B}"), nullptr);
  // The size is 0 because the path leads to no file; loading still keeps the record.
  EXPECT_EQ(m_sections.packageList.Find(u"{B}")->installedSize, 0u);
  EXPECT_EQ(m_sections.packageList.Indexed(), std::vector<std::u16string>{u"{I}"});
  EXPECT_EQ(m_sections.packageList.CatalogueOnly(), std::vector<std::u16string>{u"{C}"});
  EXPECT_EQ(m_sections.packageList.CatalogueOnlySummary(u"{C}"), u"Sum C");

  // Written back, both records take the second form; read again they are unchanged.
  ASSERT_TRUE(m_sections.packageList.Save(PathOf("again.idx")));
  const std::string saved = ReadBytes(PathOf("again.idx"));
  EXPECT_NE(saved.find(Wide(u"Package 2.0") + Wide(installedPath)), std::string::npos);
  CPackageList reread(m_catalogue);
  ASSERT_TRUE(reread.Load(PathOf("again.idx")));
  ASSERT_TRUE(reread.Save(PathOf("third.idx")));
  // Saving what was loaded from a saved file must give the same bytes, which compares all fields
  // at once without naming them.
  EXPECT_EQ(ReadBytes(PathOf("third.idx")), saved);
}

TEST_F(SectionTest, TruncatedPackageListFailsAndKeepsWhatWasRead) {
  // The bytes stop after the key {A}, where its record should begin. The first part is complete by
  // then, so both indexed GUIDs stay in the list although Load reports failure.
  const std::string bytes = Count(2) + Wide(u"{I}") + Wide(u"{J}") + Count(1) + Wide(u"{A}");
  WriteBytes(PathOf("PackageList.idx"), bytes);
  EXPECT_FALSE(m_sections.packageList.Load(PathOf("PackageList.idx")));
  EXPECT_EQ(m_sections.packageList.Indexed().size(), 2u);
  EXPECT_FALSE(m_sections.packageList.Load(PathOf("missing.idx")));
}

TEST_F(SectionTest, ForeignFirstMarkerReadsAsEmpty) {
  struct Case {
    const char* file;
    std::string bytes;
    bool rewrittenAtSave;
  };
  // The 7 stands where a count would follow. A loader that ignored the marker would try to read
  // seven entries that are not there. The last column separates two kinds of section: the first
  // two write only after a change, so the foreign file stays untouched; the other two write
  // whenever they are saved and replace it with an empty list.
  const Case cases[] = {
      {"ArtistIndex.idx", Wide(u"AI 2.0 begin") + U32(7), false},
      {"UATIndex.idx", Wide(u"UATI 2.0 begin") + U32(7), false},
      {"BookList.idx", Wide(u"BookList 3.0") + U32(7), true},
      {"PDList.idx", Wide(u"PDList 2.0") + U32(7), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = PathOf(c.file);
    WriteBytes(path, c.bytes);
    const std::string name = c.file;
    bool empty = false;
    bool saved = false;
    if (name == "ArtistIndex.idx") {
      m_sections.artistIndex.Load(path);
      // An index without entries still answers with one name, the unknown artist, so an empty
      // vector would be the wrong thing to expect.
      empty = m_sections.artistIndex.ArtistsOfPackage(u"{A}") ==
              std::vector<std::u16string>{kUnknownArtist};
      EXPECT_FALSE(m_sections.artistIndex.IsChanged());
      saved = m_sections.artistIndex.Save(path);
    } else if (name == "UATIndex.idx") {
      m_sections.urlTitles.Load(path);
      empty = m_sections.urlTitles.CopyUrls().empty() && m_sections.urlTitles.CopyTitles().empty();
      EXPECT_FALSE(m_sections.urlTitles.IsChanged());
      saved = m_sections.urlTitles.Save(path);
    } else if (name == "BookList.idx") {
      m_sections.bookList.Load(path);
      empty = m_sections.bookList.Count() == 0;
      saved = m_sections.bookList.Save(path);
    } else {
      m_sections.publicDomainList.Load(path);
      LONG flag = 0;
      empty = m_sections.publicDomainList.GetStatus(u"{A}", flag) == E_FAIL;
      saved = m_sections.publicDomainList.Save(path);
    }
    EXPECT_TRUE(empty);
    // Save also reports success when it had nothing to write, so only the bytes of the file tell
    // whether it was rewritten.
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(path) != c.bytes, c.rewrittenAtSave);
  }
}

TEST_F(SectionTest, ArtistIndexRewrittenOnceSomethingIsAdded) {
  const std::string path = PathOf("ArtistIndex.idx");
  WriteBytes(path, Wide(u"AI 9.0 begin"));
  m_sections.artistIndex.Load(path);
  // Loading the foreign file left the index empty and unchanged; this addition marks it as
  // changed, so the save below now replaces the file with the known version.
  m_sections.artistIndex.Add(u"{A}", u"Nina");
  ASSERT_TRUE(m_sections.artistIndex.Save(path));
  // With one artist and one package, both blocks of sets in the file have the same bytes, so this
  // string is used twice.
  const std::string sets = Wide(u"I2IS 1.0 begin") + U32(1) + U32(1) + U32(0) + Wide(u"I2IS 1.0 end");
  const std::string expected = Wide(u"AI 1.0 begin") + U32(1) + Wide(u"Nina") + U32(1) +
                               Wide(u"{A}") + sets + sets + Wide(u"AI 1.0 end");
  EXPECT_EQ(ReadBytes(path), expected) << DifferenceOf(ReadBytes(path), expected);
}

TEST_F(SectionTest, KeywordRecordWithoutAssociationsLoads) {
  WriteBytes(PathOf("KeywordsIndex.idx"), U32(1) + Wide(u"Piano") + U32(0));
  m_sections.keywordIndex.Load(PathOf("KeywordsIndex.idx"));
  EXPECT_FALSE(m_sections.keywordIndex.IsChanged());
  // The lookup ignores case: the stored text is "Piano".
  const com::ComPtr<CKeywordObject> piano = m_sections.keywordIndex.Lookup(u"piano");
  ASSERT_TRUE(piano);
  EXPECT_EQ(piano->Record().Count(), 0u);
}

TEST_F(SectionTest, KeywordRecordCountPastTheEndIsRefused) {
  // The count claims a million pairs; a dozen bytes follow.
  WriteBytes(PathOf("SearchIndex.idx"), U32(1) + Wide(u"x") + U32(1000000) + U32(1) + U32(2));
  m_sections.searchIndex.Load(PathOf("SearchIndex.idx"));
  // The section counts as changed, unlike after a good load, and nothing of the broken record is
  // kept, not even its keyword.
  EXPECT_TRUE(m_sections.searchIndex.IsChanged());
  EXPECT_EQ(m_sections.searchIndex.Count(), 0u);
}

TEST_F(SectionTest, EverySectionRoundTrips) {
  auto piano = CKeywordObject::CreateWithText(u"Piano");
  // Adding a place also enters its URL and title in the shared table, here the one in m_sections.
  // That is how the URL section gets the entries compared further down.
  piano->Record().AddPackage(u"x-nerb://package.{A}/p1.xml#E1", u"Page one");
  auto easy = CKeywordObject::CreateWithText(u"easy");
  easy->Record().AddPackage(u"x-nerb://package.{A}/p2.xml", u"Page two");
  m_sections.keywordIndex.Merge(piano);
  m_sections.keywordIndex.Merge(easy);
  // The same keyword object goes into several sections, and each section has to store it
  // completely for itself.
  m_sections.searchIndex.Merge(easy);
  m_sections.groupIndex.AddKeyword(u"Instrument", piano);
  m_sections.groupIndex.AddKeyword(u"Level", easy);
  m_sections.bookList.InsertKey(u"{B}");
  m_sections.publicDomainList.SetStatus(u"{A}", true);
  m_sections.publicDomainList.SetStatus(u"{B}", false);
  m_sections.artistIndex.Add(u"{A}", u"Nina");
  m_sections.artistIndex.Add(u"{B}", u"Nina");
  m_sections.artistIndex.Add(u"{B}", u"Omar");

  // The sections have different types, so each is reached through a pair of functions; that lets
  // one loop save it from the filled sections and load it into the fresh ones.
  struct File {
    const char* name;
    std::function<bool(CIndexSections&, const std::string&)> save;
    std::function<void(CIndexSections&, const std::string&)> load;
  };
  const File files[] = {
      {"KeywordsIndex.idx", [](CIndexSections& s, const std::string& p) { return s.keywordIndex.Save(p); },
       [](CIndexSections& s, const std::string& p) { s.keywordIndex.Load(p); }},
      {"SearchIndex.idx", [](CIndexSections& s, const std::string& p) { return s.searchIndex.Save(p); },
       [](CIndexSections& s, const std::string& p) { s.searchIndex.Load(p); }},
      {"GroupIndex.idx", [](CIndexSections& s, const std::string& p) { return s.groupIndex.Save(p); },
       [](CIndexSections& s, const std::string& p) { s.groupIndex.Load(p); }},
      {"BookList.idx", [](CIndexSections& s, const std::string& p) { return s.bookList.Save(p); },
       [](CIndexSections& s, const std::string& p) { s.bookList.Load(p); }},
      {"PDList.idx", [](CIndexSections& s, const std::string& p) { return s.publicDomainList.Save(p); },
       [](CIndexSections& s, const std::string& p) { s.publicDomainList.Load(p); }},
      {"ArtistIndex.idx", [](CIndexSections& s, const std::string& p) { return s.artistIndex.Save(p); },
       [](CIndexSections& s, const std::string& p) { s.artistIndex.Load(p); }},
      {"UATIndex.idx", [](CIndexSections& s, const std::string& p) { return s.urlTitles.Save(p); },
       [](CIndexSections& s, const std::string& p) { s.urlTitles.Load(p); }},
  };
  // Its own URL table is filled by the loop but is not the shared one. Keyword records read here
  // still resolve their numbers through the table of m_sections, where those numbers were given
  // out.
  CIndexSections reread(m_catalogue);
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(file.save(m_sections, PathOf(file.name)));
    file.load(reread, PathOf(file.name));
  }
  // Sections with a change mark count as saved after the load: saving writes nothing.
  WriteBytes(PathOf("KeywordsIndex.idx"), "kept");
  ASSERT_TRUE(reread.keywordIndex.Save(PathOf("KeywordsIndex.idx")));
  // The planted text is still there, so Save returned true without touching the file.
  EXPECT_EQ(ReadBytes(PathOf("KeywordsIndex.idx")), "kept");
  // Sections without one are written whole again, byte for byte.
  ASSERT_TRUE(reread.publicDomainList.Save(PathOf("again-PDList.idx")));
  EXPECT_EQ(ReadBytes(PathOf("again-PDList.idx")), ReadBytes(PathOf("PDList.idx")));
  EXPECT_EQ(reread.artistIndex.ArtistsOfPackage(u"{B}"), (std::vector<std::u16string>{u"Nina", u"Omar"}));
  LONG flag = FALSE;
  EXPECT_EQ(reread.publicDomainList.GetStatus(u"{A}", flag), S_OK);
  EXPECT_EQ(flag, TRUE);
  EXPECT_TRUE(reread.bookList.Contains(u"{B}"));
  EXPECT_EQ(reread.urlTitles.CopyUrls(), m_sections.urlTitles.CopyUrls());
  const com::ComPtr<CKeywordObject> readPiano = reread.keywordIndex.Lookup(u"piano");
  ASSERT_TRUE(readPiano);
  // Reading inserts in walking order, so within a bucket the order turns round: compare sets.
  auto readPairs = readPiano->Record().Associations();
  auto pairs = piano->Record().Associations();
  std::sort(readPairs.begin(), readPairs.end());
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(readPairs, pairs);
  // Position 0 is "Instrument", the classification added first.
  EXPECT_EQ(reread.groupIndex.GetCount(), 2);
  EXPECT_EQ(reread.groupIndex.GetCodeAt(0), u"Instrument");
  // Lookup passes the classification to the function and returns whether it was found. The outer
  // check is needed because the inner ones would silently not run for a missing name.
  EXPECT_TRUE(reread.groupIndex.Lookup(u"Level", [](CClassification& level) {
    std::u16string text;
    com::ComPtr<CKeywordObject> keyword;
    EXPECT_TRUE(level.GetAt(0, text, keyword));
    EXPECT_EQ(text, u"easy");
  }));
  EXPECT_TRUE(reread.searchIndex.Lookup(u"easy"));
}

// A URL table read from a file may hold a text twice; lookups find its later number, so a
// keyword holding the earlier one still meets a keyword holding the later one in a search,
// even when the search would rather start from the keyword with fewer places.
TEST_F(SectionTest, SearchMeetsAUrlStoredTwiceUnderEitherNumber) {
  const std::u16string page = u"x-nerb://package.{A}/p1.xml";
  WriteBytes(PathOf("UATIndex.idx"), Wide(u"UATI 1.0 begin") + U32(3) + Wide(page) +
                                         Wide(u"x-nerb://package.{A}/p2.xml") + Wide(page) + U32(1) +
                                         Wide(u"Title") + Wide(u"UATI 1.0 end"));
  m_sections.urlTitles.Load(PathOf("UATIndex.idx"));
  // The page has numbers 0 and 2, and the lookup by text gives the later one.
  ASSERT_EQ(m_sections.urlTitles.FindUrl(page), 2);
  auto common = CKeywordObject::CreateWithText(u"a");
  // The first argument is a URL number, the second a title number. "a" holds URLs 0 and 1, and "b"
  // holds only 2. Compared as numbers the two have nothing in common; they meet only because 0 and
  // 2 stand for the same text.
  common->Record().SetAssociation(0, 0);
  common->Record().SetAssociation(1, 0);
  auto rare = CKeywordObject::CreateWithText(u"b");
  rare->Record().SetAssociation(2, 0);
  // This index belongs to no section object, so it finds the texts of its URL numbers through the
  // shared table that the fixture set.
  CKeywordIndex index;
  index.Merge(common);
  index.Merge(rare);
  std::map<std::u16string, std::u16string> result;
  ASSERT_TRUE(index.MatchTexts({u"a", u"b"}, result));
  // The page is reported once, under its text, although it was reached through two numbers.
  EXPECT_EQ(result, (std::map<std::u16string, std::u16string>{{page, u"Title"}}));
}

} // namespace
} // namespace library
