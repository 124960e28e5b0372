// The package bookkeeping access: package entries and their cache, the package list, the
// catalogue lookups, the server configuration, components, permitted domains and style sheets.
#include "content/navigation/tests/BookkeepingFixture.h"

#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace navigation {
namespace {

using testing::TextOf;

constexpr char kGuid1[] = "{AAAAAAAA-1111-1111-1111-111111111111}";
constexpr char kGuid2[] = "{BBBBBBBB-2222-2222-2222-222222222222}";
// kGuid1 in lower case, used to show that guids are compared letter for letter.
constexpr char kGuidLower1[] = "{aaaaaaaa-1111-1111-1111-111111111111}";

constexpr char kPcLayout[] =
    "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PageTree><Nerb:PageNode FileName=\"p1.xml\"/>"
    "</Nerb:PageTree></Nerb:PackageLayout>";
// Has no PageTree, which gives GetPageTree a layout that loads but holds nothing to return.
constexpr char kBigLayout[] = "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"/>";

// Sets up two packages that are both listed and catalogued. P1 has two layouts, a page and a
// minimum version list. P2 has no version list and names a layout, absent.xml, that its folder
// does not hold, so failures can be tried on a package that is otherwise known.
class PackageAccessTest : public testing::BookkeepingFixture {
 protected:
  PackageAccessTest() {
    m_folder1 = MakePackage("One", {{"layout-pc.xml", kPcLayout}, {"layout-big.xml", kBigLayout}, {"page.xml", "<p/>"}});
    m_folder2 = MakePackage("Two", {{"page.xml", "<q/>"}});
    WritePackageList({{kGuid1, m_folder1}, {kGuid2, m_folder2}});
    WriteCatalogNode(PackageNodeXml(kGuid1, "P1", "First title",
                                    {{"PC", "layout-pc.xml"}, {"Big", "layout-big.xml"}},
                                    "<Nerb:PackageEnvironment><Nerb:MinimumComponentVersionList Version=\"3\"/>"
                                    "</Nerb:PackageEnvironment>"));
    WriteCatalogNode(PackageNodeXml(kGuid2, "P2", "Second", {{"PC", "absent.xml"}}));
  }

  // Built before the constructor body writes the package list and catalogue nodes, so the tests
  // depend on both being read on demand. The default package guid, in contrast, is fixed at
  // construction, as a later test shows.
  std::unique_ptr<CPackageAccess> m_access = MakeAccess();
  std::string m_folder1;
  std::string m_folder2;
};

TEST_F(PackageAccessTest, PackageEntriesLayoutsAndMembers) {
  std::string folder, cml;
  EXPECT_EQ(m_access->GetPackageEntry(kGuid1, folder, cml), S_OK);
  EXPECT_EQ(folder, m_folder1);
  EXPECT_EQ(cml, m_folder1 + "/cml.xml");
  // GUID case matters: the cache and the package list's selection both miss.
  EXPECT_EQ(m_access->GetPackageEntry(kGuidLower1, folder, cml), S_FALSE);
  // An empty guid gets the same S_FALSE as an unknown one, not an argument error.
  EXPECT_EQ(m_access->GetPackageEntry("", folder, cml), S_FALSE);
  EXPECT_EQ(m_access->GetPackageEntry("{no-such}", folder, cml), S_FALSE);
  EXPECT_EQ(m_access->GetPackageLayoutStream(kGuid1, "PC", nullptr), E_POINTER);

  com::ComPtr<IStream> stream;
  // Both packages have a page.xml with different text, so "<p/>" also proves that the right folder
  // was opened.
  EXPECT_EQ(m_access->GetPackageMemberStream(kGuid1, "page.xml", stream.Put()), S_OK);
  EXPECT_EQ(TextOf(stream.Get()), "<p/>");
  // A listed package whose catalogue names a layout the archive lacks.
  EXPECT_EQ(m_access->GetPackageLayoutStream(kGuid2, "PC", stream.Put()), E_FAIL);
  // A format the package does not implement: an empty member name, which the store refuses.
  EXPECT_EQ(m_access->GetPackageLayoutStream(kGuid1, "Tiny", stream.Put()), E_FAIL);
}

TEST_F(PackageAccessTest, TheEntryCacheHoldsOneDisplayFormatPerPackage) {
  com::ComPtr<IStream> stream;
  ASSERT_EQ(m_access->GetPackageLayoutStream(kGuid1, "PC", stream.Put()), S_OK);
  EXPECT_EQ(TextOf(stream.Get()), kPcLayout);
  // Loading Big replaces PC as the one format cached for this package, which the last check of
  // this test depends on.
  ASSERT_EQ(m_access->GetPackageLayoutStream(kGuid1, "Big", stream.Put()), S_OK);
  EXPECT_EQ(TextOf(stream.Get()), kBigLayout);

  // With the package's files gone, no format and the cached format still answer from memory.
  std::filesystem::remove_all(m_folder1);
  std::filesystem::remove(PackageListPath());
  // Drops the list held in memory. With the list file and the package folder gone too, the entry
  // cache is the one source left that can still answer for this package.
  m_access->ReleasePackageList();
  // An empty format asks for whichever layout is cached, so both rounds get the Big layout.
  for (const char* format : {"", "Big"}) {
    ASSERT_EQ(m_access->GetPackageLayoutStream(kGuid1, format, stream.Put()), S_OK) << format;
    // The layout was read to its end by TextOf above, and the first round here moves one byte on.
    // Getting '<' both times shows that the position is set back to the start for each caller.
    char first = 0;
    ULONG read = 0;
    ASSERT_EQ(stream->Read(&first, 1, &read), S_OK);  // rewound on every hand-out
    EXPECT_EQ(first, '<');
  }
  // Big pushed PC out of the cache, so this request needs a reload. That finds no listed package
  // and ends in S_FALSE, as for an unknown guid.
  EXPECT_EQ(m_access->GetPackageLayoutStream(kGuid1, "PC", stream.Put()), S_FALSE);
}

TEST_F(PackageAccessTest, ThePackageListIsEnumeratedAndSearched) {
  std::string guid, cml;
  EXPECT_EQ(m_access->GetPackageListEntry(0, guid, cml), S_OK);
  EXPECT_EQ(guid, kGuid1);
  EXPECT_EQ(m_access->GetPackageListEntry(1, guid, cml), S_OK);
  EXPECT_EQ(guid, kGuid2);
  EXPECT_EQ(cml, m_folder2 + "/cml.xml");
  // The index counts from 0, so 2 is one past the two entries. It gives E_FAIL, as does a negative
  // index, and a caller counting upwards can stop there.
  EXPECT_EQ(m_access->GetPackageListEntry(2, guid, cml), E_FAIL);
  EXPECT_EQ(m_access->GetPackageListEntry(-1, guid, cml), E_FAIL);
  bool listed = false;
  EXPECT_EQ(m_access->IsPackageListed(kGuid2, listed), S_OK);
  EXPECT_TRUE(listed);
  // Not being listed is a successful answer with the flag set to false; an unreadable list or a
  // missing package store is E_FAIL.
  EXPECT_EQ(m_access->IsPackageListed(kGuidLower1, listed), S_OK);
  EXPECT_FALSE(listed);
  // Values holding quotes select nothing rather than widening the step.
  EXPECT_EQ(m_access->IsPackageListed("\"] | //*[\"", listed), S_OK);
  EXPECT_FALSE(listed);
}

TEST_F(PackageAccessTest, ABrokenPackageListIsKeptAsBadAndReplacedByTheEmptyList) {
  Write("PackageList.xml", "<NerbPackageList><NerbPackageEntry");
  // Starts as true, so the check after the failed call shows that the flag is cleared on failure
  // too.
  bool listed = true;
  EXPECT_EQ(m_access->IsPackageListed(kGuid1, listed), E_FAIL);
  EXPECT_FALSE(listed);
  EXPECT_EQ(Read("PackageList.xml.bad"), "<NerbPackageList><NerbPackageEntry");
  // The replacement is compared byte for byte, including the space after the XML declaration.
  EXPECT_EQ(Read("PackageList.xml"),
            "<?xml version=\"1.0\" standalone=\"yes\"?> \n<NerbPackageList>\n</NerbPackageList>\n");
  // The call that met the broken file failed although it also replaced it. This one reads the new,
  // empty list, so it succeeds and finds nothing.
  EXPECT_EQ(m_access->IsPackageListed(kGuid1, listed), S_OK);
  EXPECT_FALSE(listed);
  std::string guid, cml;
  EXPECT_EQ(m_access->GetPackageListEntry(0, guid, cml), E_FAIL);

  // A missing list: the lookup finds nothing and the empty list is written for the next call.
  std::filesystem::remove(PackageListPath());
  // A new access object is needed here, since m_access may still hold the list it read before the
  // file was removed.
  std::unique_ptr<CPackageAccess> fresh = MakeAccess();
  std::string folder;
  // For this lookup a missing file counts as an empty list, so the result is S_FALSE and not the
  // E_FAIL that the broken file caused.
  EXPECT_EQ(fresh->GetPackageEntry(kGuid1, folder, cml), S_FALSE);
  EXPECT_TRUE(std::filesystem::exists(PackageListPath()));
}

TEST_F(PackageAccessTest, WithoutAPackageStoreNothingIsReadOrWritten) {
  // Built from the catalogue alone, without a package store. The methods report this in two ways:
  // the package entry and style sheet lookups with S_FALSE, the package list, permitted domain and
  // server URL lookups with E_FAIL. Callers have to allow for both.
  auto bare = std::make_unique<CPackageAccess>(m_catalog);
  std::string folder, cml, url;
  bool flag = false;
  com::ComPtr<IStream> stream;
  EXPECT_EQ(bare->GetPackageEntry(kGuid1, folder, cml), S_FALSE);
  EXPECT_EQ(bare->GetPackageListEntry(0, folder, cml), E_FAIL);
  EXPECT_EQ(bare->IsPackageListed(kGuid1, flag), E_FAIL);
  // With a store but no domain list the same call gives S_FALSE, so the two conditions can be told
  // apart.
  EXPECT_EQ(bare->IsPermittedURL("http://a.example/", flag), E_FAIL);
  EXPECT_EQ(bare->GetStyleSheetStream("Stylesheet.css", stream.Put()), S_FALSE);
  EXPECT_EQ(bare->GetServerURL("PackageDownload", url), E_FAIL);
  // The catalogue lookups need no package store.
  EXPECT_EQ(bare->GetPackageTitle("P1", url), S_OK);
  EXPECT_EQ(url, "First title");
}

TEST_F(PackageAccessTest, CatalogueLookups) {
  std::string text;
  EXPECT_EQ(m_access->GetPackageGuidFromID("P2", text), S_OK);
  EXPECT_EQ(text, kGuid2);
  EXPECT_EQ(m_access->GetPackageIDFromGuid(kGuid1, text), S_OK);
  EXPECT_EQ(text, "P1");
  EXPECT_EQ(m_access->GetPackageIDFromGuid("{none}", text), E_FAIL);
  EXPECT_EQ(m_access->GuidFromCode("P1"), kGuid1);
  // GuidFromCode and CodeFromGuid return just a string, so an unknown package shows as an empty
  // result and not as a failure code.
  EXPECT_EQ(m_access->CodeFromGuid("{none}"), "");
  EXPECT_EQ(m_access->GetPackageTitle("P2", text), S_OK);
  EXPECT_EQ(text, "Second");
  EXPECT_EQ(m_access->GetPackageTitle("P9", text), E_FAIL);

  com::ComPtr<IStream> stream;
  ASSERT_EQ(m_access->GetPackageCatalogStream(kGuid1, stream.Put()), S_OK);
  // Searched in parts, so the test does not depend on the order of attributes or on where the
  // namespace declaration is written.
  const std::string entry = TextOf(stream.Get());
  EXPECT_NE(entry.find("PackageCode=\"P1\""), std::string::npos) << entry;
  EXPECT_NE(entry.find("First title"), std::string::npos) << entry;
  EXPECT_EQ(m_access->GetPackageCatalogStream("{none}", stream.Put()), E_FAIL);
  ASSERT_EQ(m_access->GetMinimumComponentVersionsStream(kGuid1, stream.Put()), S_OK);
  const std::string versions = TextOf(stream.Get());
  EXPECT_NE(versions.find("MinimumComponentVersionList"), std::string::npos) << versions;
  EXPECT_NE(versions.find("Version=\"3\""), std::string::npos) << versions;
  // P2 is in the catalogue but has no version list. That and an unknown guid are both S_FALSE
  // here, whereas GetPackageCatalogStream reports an unknown guid as E_FAIL.
  EXPECT_EQ(m_access->GetMinimumComponentVersionsStream(kGuid2, stream.Put()), S_FALSE);
  EXPECT_EQ(m_access->GetMinimumComponentVersionsStream("{none}", stream.Put()), S_FALSE);

  com::ComPtr<schema::IXmlNode> node;
  EXPECT_EQ(m_access->GetPageTree(kGuid1, "PC", node), S_OK);
  ASSERT_TRUE(node);
  EXPECT_EQ(QualifiedName(node->GetNode()), "Nerb:PageTree");
  // node still holds the PC page tree from the call above, so the check after this one shows that
  // S_FALSE clears it.
  EXPECT_EQ(m_access->GetPageTree(kGuid1, "Big", node), S_FALSE);
  EXPECT_FALSE(node);
  EXPECT_EQ(m_access->GetPageTree("{none}", "PC", node), S_FALSE);
  EXPECT_EQ(m_access->GetPackageTree(node), S_OK) << "a new catalogue's tree, its root alone";
  WriteCatalogNode("<Nerb:PackageTree><Nerb:Title>All</Nerb:Title></Nerb:PackageTree>");
  EXPECT_EQ(m_access->GetPackageTree(node), S_OK);
  ASSERT_TRUE(node);
  EXPECT_EQ(QualifiedName(node->GetNode()), "Nerb:PackageTree");
}

TEST_F(PackageAccessTest, TheDefaultPackageGuidIsReadOnceAtConstruction) {
  settings::WriteSetting(nullptr, L"DefaultGuid", L"{DEFAULT}");
  std::unique_ptr<CPackageAccess> access = MakeAccess();
  // A change made after construction must not reach the object already built. m_access is older
  // than both writes, so further down it answers S_OK with an empty guid.
  settings::WriteSetting(nullptr, L"DefaultGuid", L"{LATER}");
  std::string guid;
  EXPECT_EQ(access->GetDefaultPackageGuid(guid), S_OK);
  EXPECT_EQ(guid, "{DEFAULT}");
  EXPECT_EQ(m_access->GetDefaultPackageGuid(guid), S_OK);
  EXPECT_EQ(guid, "");
  // Paths are chosen by number. Number 3 is a folder and ends in a slash, so a file name can be
  // appended directly; a number without a path, such as 1, gives an empty string.
  EXPECT_EQ(access->GetBookkeepingPath(0), PackageListPath());
  EXPECT_EQ(access->GetBookkeepingPath(3), DataFolder() + "CMLFolder/");
  EXPECT_EQ(access->GetBookkeepingPath(6), DataFolder() + "Content/Page.css");
  EXPECT_EQ(access->GetBookkeepingPath(1), "");
}

// ---- The server configuration ----

std::string ServerConfiguration(const std::string& entries, const std::string& time = "2024-05-01T10:00:00.000") {
  // The entries are inserted as they are, so callers must pass complete ServerURL elements. The
  // default time differs from the one given to the replacement file below, which lets the stamp
  // check tell which file was read.
  return "<Nerb:ServerConfiguration" + std::string(testing::kNerb) + " ModificationTime=\"" + time +
         "\"><Nerb:ServerURLList>" + entries + "</Nerb:ServerURLList></Nerb:ServerConfiguration>";
}

std::string ServerUrl(const std::string& code, const std::string& url) {
  return "<Nerb:ServerURL ServerURLCode=\"" + code + "\" URL=\"" + url + "\"/>";
}

TEST_F(PackageAccessTest, ServerUrlsByCode) {
  Write("ServerConfiguration.xml",
        ServerConfiguration(ServerUrl("PackageDownload", "http://a/dl") + ServerUrl("FreeCMLEntry", "http://a/free") +
                            ServerUrl("freecmlentry", "http://a/free2") + "<Nerb:ServerURL ServerURLCode=\"CSSStyleSheet\"/>" +
                            ServerUrl("XSLTStyleSheet", "http://a/xsl")));
  // The entry without a URL ends the first fill (that call fails); what was read before it stays.
  std::string first;
  // PackageDownload stands before the entry that stops the fill, yet this first call fails because
  // the fill did. In the loop below the same code is found among the entries that were kept.
  EXPECT_EQ(m_access->GetServerURL("PackageDownload", first), E_FAIL);
  // Codes are matched without regard to letter case. FreeCMLEntry and freecmlentry are therefore
  // one key, and the URL read second replaces the first.
  struct Case {
    const char* code;
    HRESULT result;
    const char* url;
  } cases[] = {
      {"PackageDownload", S_OK, "http://a/dl"},
      {"packagedownload", S_OK, "http://a/dl"},
      {"PACKAGEDOWNLOAD", S_OK, "http://a/dl"},
      {"FreeCMLEntry", S_OK, "http://a/free2"},  // the later duplicate wins
      {"CSSStyleSheet", E_FAIL, ""},             // its entry lacks the URL: the fill stopped there
      {"XSLTStyleSheet", E_FAIL, ""},            // ... so the later entries are not known
      {"PuchasedCMLEntry", E_FAIL, ""},
  };
  for (const Case& c : cases) {
    // A non-empty start value shows that a failed lookup clears the output instead of leaving it
    // as it was.
    std::string url = "stale";
    EXPECT_EQ(m_access->GetServerURL(c.code, url), c.result) << c.code;
    EXPECT_EQ(url, c.url) << c.code;
  }

  // A new configuration replaces the cached one.
  const std::string download = m_data.Path() + "/download.xml";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is installed.
  std::ofstream(download) << ServerConfiguration(ServerUrl("PackageDownload", "http://b/dl"), "2025-01-01T00:00:00.000");
  // Installing moves the download into place, so the source file is gone afterwards. It must also
  // drop the URLs cached from the first file, or the next lookup would still return the old
  // address.
  EXPECT_EQ(m_access->InstallServerConfiguration(download), S_OK);
  EXPECT_FALSE(std::filesystem::exists(download));
  std::string url;
  EXPECT_EQ(m_access->GetServerURL("packageDownload", url), S_OK);
  EXPECT_EQ(url, "http://b/dl");
  // A failed move keeps the old file.
  EXPECT_EQ(m_access->InstallServerConfiguration(m_data.Path() + "/missing.xml"), E_FAIL);
  EXPECT_EQ(m_access->GetServerURL("PackageDownload", url), S_OK);
  EXPECT_EQ(url, "http://b/dl");

  std::optional<std::string> time;
  std::string updated = "stale";
  settings::WriteSetting(L"Installation", L"CatalogUpdated", L"2025-02-02");
  // The two values have different sources: the time is the ModificationTime attribute of the
  // installed file, the other is the CatalogUpdated setting.
  EXPECT_EQ(m_access->GetServerConfigurationStamps(time, updated), S_OK);
  EXPECT_EQ(time, "2025-01-01T00:00:00.000");
  EXPECT_EQ(updated, "2025-02-02");
  std::filesystem::remove(FileOf("ServerConfiguration.xml"));
  // A missing file does not fail the call. The time becomes nullopt, which also shows that the
  // value from the call before is reset.
  EXPECT_EQ(m_access->GetServerConfigurationStamps(time, updated), S_OK);
  EXPECT_EQ(time, std::nullopt);
}

// ---- Components, domains and style sheets ----

TEST_F(PackageAccessTest, ComponentsAndTheScoreViewerBase) {
  std::string path;
  EXPECT_EQ(m_access->GetComponentPMLPath("{C1}", path), E_FAIL);  // no component list
  WriteCatalogNode("<Nerb:ComponentList><Nerb:Component GUID=\"{C1}\" ComponentCode=\"Synth\"/>"
                   "<Nerb:Component GUID=\"{C2}\" ComponentCode=\"Keys\"/></Nerb:ComponentList>");
  // The guid selects a component, and its code gives the file name: {C2} has the code Keys, which
  // becomes KeysPML.xml below CMLFolder. The file does not have to exist; it is created further
  // down.
  EXPECT_EQ(m_access->GetComponentPMLPath("{C2}", path), S_OK);
  EXPECT_EQ(path, DataFolder() + "CMLFolder/KeysPML.xml");
  EXPECT_EQ(m_access->GetComponentPMLPath("{c2}", path), E_FAIL);

  com::ComPtr<schema::IXmlNode> node;
  // {C9} is not in the component list, while {C2} is but has no file yet. Both give E_FAIL.
  EXPECT_EQ(m_access->GetComponentConfiguration("{C9}", node), E_FAIL);
  EXPECT_EQ(m_access->GetComponentConfiguration("{C2}", node), E_FAIL);  // no PML file yet
  // An ofstream does not create missing folders, so CMLFolder must exist before the file is
  // written.
  std::filesystem::create_directories(DataFolder() + "CMLFolder");
  // path still holds the KeysPML.xml path from the successful lookup. This step therefore relies
  // on the failed lookup of {c2} leaving its output alone; if it cleared the string, no file would
  // be written and the next call would fail.
  std::ofstream(path) << "<Nerb:ComponentConfiguration" << testing::kNerb << " Level=\"7\"/>";
  EXPECT_EQ(m_access->GetComponentConfiguration("{C2}", node), S_OK);
  ASSERT_TRUE(node);
  EXPECT_EQ(AttributeOf(node->GetNode(), "Level"), "7");

  com::ComPtr<IStream> stream;
  EXPECT_EQ(m_access->GetComponentListStream(stream.Put()), S_OK);
  EXPECT_NE(TextOf(stream.Get()).find("ComponentCode=\"Synth\""), std::string::npos);
  EXPECT_EQ(m_access->GetComponentList(node), S_OK);

  std::string base;
  EXPECT_EQ(m_access->GetDurireBaseURL(base), S_FALSE);
  // Catalogue nodes written after the access object was built, and even after a lookup that found
  // none, are seen by the next call.
  WriteCatalogNode("<Nerb:DurireConfiguration BaseURL=\"http://scores.example/\"/>");
  EXPECT_EQ(m_access->GetDurireBaseURL(base), S_OK);
  EXPECT_EQ(base, "http://scores.example/");
}

TEST_F(PackageAccessTest, PermittedDomains) {
  bool permitted = true;
  EXPECT_EQ(m_access->IsPermittedURL("http://shop.example/", permitted), S_FALSE);  // no list yet
  EXPECT_FALSE(permitted);
  WriteCatalogNode("<Nerb:PermittedDomainList><Nerb:PermittedDomain DomainName=\"shop.example\"/>"
                   "<Nerb:PermittedDomain DomainName=\"Caps.example\"/>"
                   "<Nerb:PermittedDomain DomainName=\"ported.example:8080\"/></Nerb:PermittedDomainList>");
  // The rows pin down how the host is cut out and matched. It starts after any user information
  // and ends at the first slash, question mark or hash, with the port kept as part of it. It is
  // permitted when it equals a listed name, or ends in a dot followed by one, compared letter for
  // letter. The scheme must be http or https in lower case.
  struct Case {
    const char* url;
    bool permitted;
  } cases[] = {
      {"http://shop.example/page", true},
      {"https://shop.example", true},
      {"http://www.eu.shop.example/", true},           // two more labels, ending ".shop.example"
      {"http://badshop.example/", false},              // the name follows a letter, not a dot
      {"HTTP://shop.example/", false},                 // scheme in capitals
      {"ftp://shop.example/", false},
      {"http://shop.example:8080/", false},            // the port is part of the host
      {"http://ported.example:8080/x", true},
      {"http://caps.example/", false},                 // letter case matters
      {"http://Caps.example/", true},
      {"http://evil.example?x.shop.example/", false},  // the host ends at '?'
      {"http://evil.example#.shop.example", false},    // ... and at '#'
      {"http://shop.example@evil.example/", false},    // user information names no host
      {"http://user@www.shop.example/", true},
      {"http:///", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Preset to the opposite of what is expected, so a call that does not write the flag fails its
    // row.
    permitted = !c.permitted;
    // The answer is given twice, as S_OK or S_FALSE and as the flag, and the two must agree.
    EXPECT_EQ(m_access->IsPermittedURL(c.url, permitted), c.permitted ? S_OK : S_FALSE) << c.url;
    EXPECT_EQ(permitted, c.permitted) << c.url;
  }
}

TEST_F(PackageAccessTest, StyleSheetsAndLayoutPreferences) {
  const std::string content = DataFolder() + "Content/";
  std::filesystem::create_directories(content);
  std::ofstream(content + "Page.css") << "body {}";
  com::ComPtr<IStream> stream;
  // The name asked for is not the file name: Stylesheet.css is served from Content/Page.css. The
  // next call shows that the name is matched with its letter case.
  EXPECT_EQ(m_access->GetStyleSheetStream("Stylesheet.css", stream.Put()), S_OK);
  EXPECT_EQ(TextOf(stream.Get()), "body {}");
  EXPECT_EQ(m_access->GetStyleSheetStream("stylesheet.css", stream.Put()), S_FALSE);
  // Stylesheet.xsl is a known name whose file is absent, which gives E_UNEXPECTED; a name that is
  // not known gives S_FALSE. The stream must come back empty here, with nothing left from the
  // earlier success.
  EXPECT_EQ(m_access->GetStyleSheetStream("Stylesheet.xsl", stream.Put()), E_UNEXPECTED);
  EXPECT_FALSE(stream);
  EXPECT_EQ(m_access->GetStyleSheetStream("Other.css", stream.Put()), S_FALSE);

  // As the XSL sheet has no file, its time is nullopt, and the call still succeeds with the time
  // of the other sheet.
  std::optional<std::string> xsl, css;
  EXPECT_EQ(m_access->GetStyleSheetTimes(xsl, css), S_OK);
  EXPECT_EQ(xsl, std::nullopt);
  ASSERT_TRUE(css.has_value());
  // The expected form is ten characters of date, a T at index 10 and twelve characters of time
  // that end in .000, so 10 + 1 + 12 = 23.
  EXPECT_EQ(css->size(), 23u) << *css;
  EXPECT_TRUE(css->ends_with(".000")) << *css;
  EXPECT_EQ((*css)[10], 'T') << *css;

  EXPECT_EQ(m_access->GetLayoutPrefsStream("LayoutPrefs.xml", stream.Put()), E_FAIL);  // no folder set
  const std::string prefs = m_data.Path() + "/prefs";
  std::filesystem::create_directories(prefs + "/images");
  std::ofstream(prefs + "/LayoutPrefs.xml") << "<Prefs/>";
  std::ofstream(prefs + "/images/logo.png") << "png";
  // Lies one level above the prefs folder as a real file, so the failures expected at the end
  // cannot be explained by a file that does not exist.
  std::ofstream(m_data.Path() + "/secret.txt") << "secret";
  // The folder setting is read when a stream is asked for: m_access failed without it above and
  // must now find it without being built again.
  settings::WriteSetting(L"FileLocations", L"LayoutPrefs", com::FromUtf8(prefs).c_str());
  // LayoutPrefs.xml can also be had through GetStyleSheetStream, which then reads from the prefs
  // folder and not from Content.
  EXPECT_EQ(m_access->GetStyleSheetStream("LayoutPrefs.xml", stream.Put()), S_OK);
  EXPECT_EQ(TextOf(stream.Get()), "<Prefs/>");
  // A backslash counts as a folder separator, so this opens logo.png inside images.
  EXPECT_EQ(m_access->GetLayoutPrefsStream("images\\logo.png", stream.Put()), S_OK);
  EXPECT_EQ(TextOf(stream.Get()), "png");
  // A name must stay below the prefs folder. The second one goes down into images and then up two
  // levels, which ends one level above the folder; climbing with backslashes, an absolute path and
  // an empty name are refused in the same way.
  for (const char* outside : {"../secret.txt", "images/../../secret.txt", "..\\secret.txt", "/etc/passwd", ""}) {
    EXPECT_EQ(m_access->GetLayoutPrefsStream(outside, stream.Put()), E_FAIL) << outside;
  }
}

} // namespace
} // namespace navigation
