// Keyword extraction over catalogue nodes of the real catalogue store: titles, classified
// keywords, book and public-domain words, artists, and the merge of a package search member.

#include "content/catalog/tests/CatalogFixture.h"
#include "content/library/CIndexSections.h"
#include "content/library/CKeywordExtractor.h"
#include "content/library/CListreaderProxy.h"
#include "content/library/LibraryText.h"
#include "content/library/SearchMember.h"
#include "content/library/SummaryTitle.h"
#include "content/library/tests/SectionBytes.h"
#include "content/schema/IXmlNode.h"
#include "platform/archive/MemoryBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace library {
namespace {

using catalog::testing::CatalogFixture;
using catalog::testing::MakeNode;

// Begins with a blank because it is appended straight after an element name.
constexpr char kNs[] = " xmlns:Nerb=\"urn:schemas-corvane:nerb\"";
constexpr char kGuid[] = "{0000000A-1111-2222-3333-444455556666}";
// Must spell the same GUID as kGuid: nodes are written with that one and looked up with this one.
constexpr char16_t kGuid16[] = u"{0000000A-1111-2222-3333-444455556666}";

// `title` and `keywords` are inserted as raw XML, so a caller must escape markup characters
// itself. The package code holds an apostrophe to exercise the quoting in lookups by code.
std::string PackageWithKeywords(const std::string& title, const std::string& keywords) {
  return std::string("<Nerb:Package") + kNs + " GUID=\"" + kGuid +
         "\" PackageCode=\"EZ'1\" ModificationTime=\"2024-01-01T00:00:00\"><Nerb:Title>" + title +
         "</Nerb:Title>" + keywords + "</Nerb:Package>";
}

std::string Summary(const std::string& body) {
  return std::string("<Nerb:PackageSummary") + kNs + " GUID=\"" + kGuid + "\">" + body +
         "</Nerb:PackageSummary>";
}

/// One page with a classified keyword, a LegacyID keyword, one without code, a titled element
/// and an untitled one; an element directly under the package summary.
const std::string kSummaryBody =
    "<Nerb:PackageLayoutSummary FileName=\"layout.xml\">"
    "<Nerb:PageSummary FileName=\"p1.xml\"><Nerb:Title>Minuet</Nerb:Title>"
    "<Nerb:Keyword ClassificationCode=\"Instrument\">Piano</Nerb:Keyword>"
    "<Nerb:Keyword ClassificationCode=\"LegacyID\">L123</Nerb:Keyword>"
    "<Nerb:Keyword>NoCode</Nerb:Keyword>"
    "<Nerb:ElementSummary ElementCode=\"E1\"><Nerb:Title>Bar one</Nerb:Title></Nerb:ElementSummary>"
    "<Nerb:ElementSummary ElementCode=\"E2\"/>"
    "</Nerb:PageSummary>"
    "<Nerb:PageSummary FileName=\"it's.xml\"><Nerb:Title>Apostrophe page</Nerb:Title></Nerb:PageSummary>"
    "</Nerb:PackageLayoutSummary>"
    "<Nerb:ElementSummary ElementCode=\"Orphan\"><Nerb:Title>Orphan</Nerb:Title></Nerb:ElementSummary>";

// Gives each test a catalogue store, a proxy over it and a set of index sections, with the
// sections' URL table installed as the shared one for the test's duration.
class ExtractionTest : public CatalogFixture {
 protected:
  // m_sections is already built when this body runs and still alive when the destructor's body
  // runs, so the shared pointer is cleared before its table goes away.
  ExtractionTest() { SetSharedUrlTitleTable(&m_sections.urlTitles); }
  ~ExtractionTest() override { SetSharedUrlTitleTable(nullptr); }

  // Package and summary carry the same GUID, which ties them together in lookups. A failed ASSERT
  // here leaves this helper but does not stop the calling test.
  void StoreCatalogue(const std::string& title, const std::string& keywords = {}) {
    ASSERT_EQ(m_store->WriteNode(MakeNode(PackageWithKeywords(title, keywords)).Get()), S_OK);
    ASSERT_EQ(m_store->WriteNode(MakeNode(Summary(kSummaryBody)).Get()), S_OK);
  }

  // Returns null when the node is missing or is no IXmlNode; a lookup result other than S_OK is
  // also recorded as a test failure.
  com::ComPtr<schema::IXmlNode> Node(bool summary) {
    com::ComPtr<IUnknown> node;
    const HRESULT hr = summary ? m_catalogue.GetPackageSummaryNode(kGuid16, node.Put())
                               : m_catalogue.GetPackageNode(kGuid16, node.Put());
    EXPECT_EQ(hr, S_OK);
    com::ComPtr<schema::IXmlNode> xml;
    if (node) {
      node->QueryInterface(schema::IID_IXmlNode, xml.PutVoid());
    }
    return xml;
  }

  // The package title comes from the catalogue in either case, so title words are indexed even
  // when no description node is given.
  bool Extract(bool withDescription, bool isBook = false, bool isPublicDomain = false) {
    CKeywordExtractor extractor(m_sections.groupIndex, m_sections.keywordIndex,
                                m_sections.searchIndex);
    auto summary = Node(true);
    auto description = withDescription ? Node(false) : nullptr;
    const std::u16string title = m_catalogue.GetPackageTitle(kGuid16);
    return extractor.ExtractFromSummary(summary.Get(), description.Get(), kGuid16, title, isBook,
                                        isPublicDomain);
  }

  // Returns the title stored for one place of a word. The two bracketed markers separate a missing
  // word from a word that lacks this URL, and neither can be mistaken for an empty title.
  std::u16string TitleIn(CKeywordIndex& index, std::u16string_view word, std::u16string_view url) {
    com::ComPtr<CKeywordObject> keyword = index.Lookup(std::u16string(word));
    std::u16string title = u"<no keyword>";
    if (keyword && !keyword->Record().FindURL(std::u16string(url), title)) {
      title = u"<no place>";
    }
    return title;
  }

  // `page` may include an element part: "p1.xml#E1" names element E1 on that page.
  std::u16string Url(std::u16string_view page) const {
    return u"x-nerb://package." + std::u16string(kGuid16) + u"/" + std::u16string(page);
  }

  // Declaration order matters: the proxy is built from the store, and the sections from the proxy.
  com::ComPtr<IListreader> m_store = Open();
  CListreaderProxy m_catalogue{m_store};
  CIndexSections m_sections{m_catalogue};
};

// Follows the words of three sources, the package title, a classified keyword and the page title,
// into the keyword, search and group indexes.
TEST_F(ExtractionTest, PageWithAnInstrumentKeywordInEasyTunes) {
  StoreCatalogue("Easy Tunes");
  ASSERT_TRUE(Extract(false));
  const std::u16string page = Url(u"p1.xml");
  for (const char16_t* word : {u"easy", u"tunes", u"piano", u"minuet"}) {
    SCOPED_TRACE(Utf8(word));
    EXPECT_TRUE(m_sections.keywordIndex.Lookup(word));
  }
  // The title is indexed word by word, with no entry for the phrase.
  EXPECT_FALSE(m_sections.keywordIndex.Lookup(u"easy tunes"));
  // A word from the page's own title keeps that title alone, while the search index entries below
  // join page and package titles with " - ".
  EXPECT_EQ(TitleIn(m_sections.keywordIndex, u"minuet", page), u"Minuet");
  EXPECT_EQ(TitleIn(m_sections.searchIndex, u"piano", page), u"Minuet - Easy Tunes");
  EXPECT_EQ(TitleIn(m_sections.searchIndex, u"easy", page), u"Minuet - Easy Tunes");
  // "minuet" stands in the page title, whose words go to the keyword index but not to the search
  // index.
  EXPECT_FALSE(m_sections.searchIndex.Lookup(u"minuet"));
  // The page has keywords with two codes, Instrument and LegacyID, yet one group results because
  // LegacyID makes none.
  EXPECT_EQ(m_sections.groupIndex.GetCount(), 1);
  EXPECT_TRUE(m_sections.groupIndex.Lookup(u"Instrument", [&](CClassification& instrument) {
    auto piano = instrument.Lookup(u"piano");
    ASSERT_TRUE(piano);
    std::u16string title;
    EXPECT_TRUE(piano->Record().FindURL(page, title));
    // Inside a classification the place carries the package title by itself, not the joined form.
    EXPECT_EQ(title, u"Easy Tunes");
  }));
  // The element below the page has its own place; the element with no page above has none.
  EXPECT_EQ(TitleIn(m_sections.keywordIndex, u"easy", Url(u"p1.xml#E1")), u"Bar one - Easy Tunes");
  for (const std::u16string& url : m_sections.urlTitles.CopyUrls()) {
    EXPECT_EQ(url.find(u"Orphan"), std::u16string::npos);
  }
  // LegacyID keywords and keywords without a code add nothing anywhere.
  for (CKeywordIndex* index : {&m_sections.keywordIndex, &m_sections.searchIndex}) {
    EXPECT_FALSE(index->Lookup(u"l123"));
    EXPECT_FALSE(index->Lookup(u"nocode"));
  }
  // The code keeps its capital letter, although the keyword "Piano" is found as "piano".
  EXPECT_EQ(m_sections.groupIndex.GetCodeAt(0), u"Instrument");
}

// Runs extraction with the description node and both flags set, so that keywords of the package
// itself and the added book and public-domain words appear beside the title words.
TEST_F(ExtractionTest, DescriptionKeywordsBookAndPublicDomainWords) {
  StoreCatalogue("Rock 'n' Roll Book",
                 "<Nerb:Keyword ClassificationCode=\"Genre\">Rock 'n' Roll</Nerb:Keyword>"
                 "<Nerb:Keyword ClassificationCode=\"Artist\">The Comets</Nerb:Keyword>"
                 "<Nerb:Keyword ClassificationCode=\"LegacyID\">X9</Nerb:Keyword>");
  ASSERT_TRUE(Extract(true, true, true));
  const std::u16string page = Url(u"p1.xml");
  // The package title's letter-and-digit runs: the apostrophe splits.
  for (const char16_t* word : {u"rock", u"n", u"roll", u"book"}) {
    SCOPED_TRACE(Utf8(word));
    EXPECT_TRUE(m_sections.keywordIndex.Lookup(word));
    EXPECT_TRUE(m_sections.searchIndex.Lookup(word));
  }
  // The words up to "pd" occur in no title or keyword of this package and come from the two flags;
  // "comets" comes from the Artist keyword.
  for (const char16_t* word : {u"books", u"method", u"methods", u"tutorial", u"publicdomain", u"pd",
                               u"comets"}) {
    SCOPED_TRACE(Utf8(word));
    EXPECT_TRUE(m_sections.searchIndex.Lookup(word));
  }
  EXPECT_EQ(TitleIn(m_sections.searchIndex, u"pd", page), u"Minuet - Rock 'n' Roll Book");
  // LegacyID is skipped among the package's keywords just as among a page's.
  EXPECT_FALSE(m_sections.searchIndex.Lookup(u"x9"));
  // The description's keywords go with the first titled page, not again with its element.
  EXPECT_TRUE(m_sections.groupIndex.Lookup(u"Genre", [&](CClassification& genre) {
    // A classification files the keyword as one lower-case phrase with its blanks and apostrophes,
    // unlike the word-by-word title entries.
    auto keyword = genre.Lookup(u"rock 'n' roll");
    ASSERT_TRUE(keyword);
    std::u16string title;
    EXPECT_TRUE(keyword->Record().FindURL(page, title));
    EXPECT_FALSE(keyword->Record().HasAssociation(m_sections.urlTitles.FindUrl(Url(u"p1.xml#E1"))));
  }));
  // The empty callback is enough, since Lookup's result already tells whether the code exists.
  EXPECT_TRUE(m_sections.groupIndex.Lookup(u"Artist", [](CClassification&) {}));

  // Artists are read from the package node, not the summary, and keep their full name and case:
  // "The Comets", where the search index holds "comets".
  CKeywordExtractor::ExtractArtists(Node(false).Get(), kGuid16, m_sections.artistIndex);
  EXPECT_EQ(m_sections.artistIndex.ArtistsOfPackage(kGuid16),
            std::vector<std::u16string>{u"The Comets"});
}

// Covers a direct page match, a titled element, an untitled element, a quoted name and the two
// empty outcomes.
TEST_F(ExtractionTest, SummaryTitlesOfPagesAndElements) {
  StoreCatalogue("Easy Tunes");
  auto summary = Node(true);
  // FindSummaryTitle needs the document's lock held by its caller. Declared after `summary`, the
  // guard lets go of the lock before the node's reference is dropped.
  std::lock_guard lock(summary->GetLock());
  xmlNodePtr node = summary->GetNode();
  EXPECT_EQ(FindSummaryTitle(node, u"p1.xml", u""), u"Minuet");
  EXPECT_EQ(FindSummaryTitle(node, u"p1.xml", u"E1"), u"Bar one");
  // E2 has no Title child, so the climb to its parent page yields "Minuet".
  EXPECT_EQ(FindSummaryTitle(node, u"p1.xml", u"E2"), u"Minuet");
  EXPECT_EQ(FindSummaryTitle(node, u"it's.xml", u""), u"Apostrophe page");
  // Without a match there is no node to climb from, so not even an outer title is returned.
  EXPECT_EQ(FindSummaryTitle(node, u"none.xml", u""), u"");
  EXPECT_EQ(FindSummaryTitle(nullptr, u"p1.xml", u""), u"");
}

// Writes a member file, merges it and checks which titles are replaced. An empty title and one
// that merely repeats its URL are both rebuilt from the summary; a real title stays.
TEST_F(ExtractionTest, SearchMemberIsMergedWithItsTitlesRepaired) {
  StoreCatalogue("Easy Tunes");
  const std::u16string element = Url(u"p1.xml#E1");
  const std::u16string page = Url(u"p1.xml");
  // The first entry holds both kinds of title to repair, and the second names a page that the
  // summary lacks.
  const std::vector<SearchMemberEntry> entries = {
      {u"Scales", {{element, u""}, {page, page}}},
      {u"two words", {{Url(u"nowhere.xml"), u"Kept title"}}},
  };
  archive::MemorySink sink;
  CArchive ar(sink);
  WriteSearchMember(ar, entries);
  // The archive is closed before the sink's bytes are taken, so that the member is complete.
  ar.Close();
  const std::string member = ::testing::TempDir() + "/SearchIndex.edx";
  testing::WriteBytes(member, std::string(sink.Bytes().begin(), sink.Bytes().end()));

  auto summary = Node(true);
  // The last argument supplies the " - Easy Tunes" part of the repaired titles.
  m_sections.searchIndex.MergePackageMember(member, summary.Get(), u"Easy Tunes");
  EXPECT_EQ(TitleIn(m_sections.searchIndex, u"scales", element), u"Bar one - Easy Tunes");
  EXPECT_EQ(TitleIn(m_sections.searchIndex, u"scales", page), u"Minuet - Easy Tunes");
  // A kept title gets no package title appended either.
  EXPECT_EQ(TitleIn(m_sections.searchIndex, u"two words", Url(u"nowhere.xml")), u"Kept title");

  // A member cut short keeps the entries read before the cut and marks the index changed.
  const std::string truncated = ::testing::TempDir() + "/Truncated.edx";
  const std::string bytes(sink.Bytes().begin(), sink.Bytes().end());
  // Dropping three bytes damages the last entry, "two words", and leaves "scales" whole.
  testing::WriteBytes(truncated, bytes.substr(0, bytes.size() - 3));
  CKeywordIndex fresh;
  // A null summary and an empty package title are accepted here; the entries are still merged.
  fresh.MergePackageMember(truncated, nullptr, u"");
  EXPECT_TRUE(fresh.Lookup(u"scales"));
  EXPECT_FALSE(fresh.Lookup(u"two words"));
  EXPECT_TRUE(fresh.IsChanged());
}

// Checks the proxy's readers against a filled store, then against proxies that have no store.
TEST_F(ExtractionTest, CatalogueReadersGiveTitleSummaryAndTreeTitle) {
  StoreCatalogue("Easy Tunes");
  EXPECT_EQ(m_catalogue.GetPackageTitle(kGuid16), u"Easy Tunes");
  // This package has neither Summary nor Publisher, so its summary line is the bare title.
  EXPECT_EQ(m_catalogue.GetSummaryString(kGuid16), u"Easy Tunes");
  EXPECT_TRUE(m_catalogue.PackageExists(kGuid16));
  EXPECT_FALSE(m_catalogue.PackageExists(u""));
  EXPECT_EQ(m_catalogue.PackageCount(), 1u);
  // The package code holds an apostrophe: the tree title is found all the same.
  const std::string tree = std::string("<Nerb:PackageTree") + kNs +
                           " ModificationTime=\"2024-01-01T00:00:00\"><Nerb:Title>All</Nerb:Title>"
                           "<Nerb:PackageGroupNode><Nerb:Title>Group</Nerb:Title>"
                           "<Nerb:PackageNode PackageCode=\"EZ'1\"><Nerb:Title>Tree title</Nerb:Title>"
                           "</Nerb:PackageNode></Nerb:PackageGroupNode></Nerb:PackageTree>";
  ASSERT_EQ(m_store->WriteNode(MakeNode(tree).Get()), S_OK);
  // The tree node carries a PackageCode and no GUID, so the lookup has to go from the GUID through
  // the package's code EZ'1 to the node.
  EXPECT_EQ(m_catalogue.GetPackageTreeTitle(kGuid16), u"Tree title");
  EXPECT_EQ(m_catalogue.GetPackageTreeTitle(u"{unknown}"), u"");

  // No catalogue store is registered here: the proxy made by ProgID holds none.
  CListreaderProxy unregistered;
  EXPECT_FALSE(unregistered.HasStore());
  EXPECT_EQ(unregistered.FlushFileChanges(), E_POINTER);
  // With a null store, readers returning text or a count give empty values, while calls returning
  // an HRESULT report E_POINTER.
  CListreaderProxy empty{com::ComPtr<IListreader>()};
  EXPECT_EQ(empty.GetPackageTitle(kGuid16), u"");
  EXPECT_EQ(empty.PackageCount(), 0u);
  ULONG index = 0;
  EXPECT_EQ(empty.GetPackageStart(&index), E_POINTER);
}

// Pins down the order of choice for the line: the Summary text if there is one, else title and
// publisher joined by " - ", else whichever of the two exists. The line must be the same whether
// asked for by GUID or read from the package node.
TEST_F(ExtractionTest, SummaryLineFromSummaryTitleAndPublisher) {
  // The title and the line read together from the package node, as the index pass reads them.
  const auto packageTexts = [this] {
    com::ComPtr<IUnknown> node;
    EXPECT_EQ(m_catalogue.GetPackageNode(kGuid16, node.Put()), S_OK);
    CListreaderProxy::TitleAndSummary texts = CListreaderProxy::TitleAndSummaryOfPackageNode(node.Get());
    return std::pair(std::move(texts.title), std::move(texts.summary));
  };
  struct Case {
    std::string children;
    std::u16string line;
  };
  const Case cases[] = {
      {"<Nerb:Summary>Twelve pieces</Nerb:Summary><Nerb:Publisher>Pub</Nerb:Publisher>", u"Twelve pieces"},
      {"<Nerb:Publisher>Pub</Nerb:Publisher>", u"T - Pub"},
      {"", u"T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.children);
    // Each write uses the same GUID and replaces the package before it; otherwise the first case's
    // Summary would still show in the second, which expects "T - Pub".
    ASSERT_EQ(m_store->WriteNode(MakeNode(PackageWithKeywords("T", c.children)).Get()), S_OK);
    EXPECT_EQ(m_catalogue.GetSummaryString(kGuid16), c.line);
    EXPECT_EQ(packageTexts(), (std::pair<std::u16string, std::u16string>(u"T", c.line)));
  }
  // Written out by hand because PackageWithKeywords puts in a Title element each time, and this
  // case needs a package without one.
  ASSERT_EQ(m_store->WriteNode(
                MakeNode(std::string("<Nerb:Package") + kNs + " GUID=\"" + kGuid +
                         "\" PackageCode=\"P\"><Nerb:Publisher>Only</Nerb:Publisher></Nerb:Package>")
                    .Get()),
            S_OK);
  // With no title the publisher stands alone, without the " - " separator.
  EXPECT_EQ(m_catalogue.GetSummaryString(kGuid16), u"Only");
  EXPECT_EQ(packageTexts(), (std::pair<std::u16string, std::u16string>(u"", u"Only")));
  // A null node gives two empty texts.
  const CListreaderProxy::TitleAndSummary none = CListreaderProxy::TitleAndSummaryOfPackageNode(nullptr);
  EXPECT_EQ(none.title, u"");
  EXPECT_EQ(none.summary, u"");
}

} // namespace
} // namespace library
