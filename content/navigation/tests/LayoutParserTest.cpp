/*
 * Checks a package layout parser against layouts and member files held in two in-memory maps, so
 * no package folder on disk is involved. The fixture fills the maps and hands the parser a pointer
 * to the object that serves them; each test then asks the parser for page addresses or streams.
 * Tests change the maps between calls on the same parser and expect the next answer to follow the
 * change, so a parser that went on using an earlier layout would fail here.
 */
#include "content/navigation/CPackageLayoutParser.h"

#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/EventLog.h"
#include "platform/sys/FakeEventLog.h"

#include <gtest/gtest.h>

#include <map>

namespace navigation {
namespace {

constexpr char kGuid[] = "{AAAAAAAA-0000-0000-0000-000000000001}";

// The length comes from size(), so the terminating null does not become part of the stream.
HRESULT StreamOf(const std::string& text, IStream** stream) {
  return storage::CreateMemoryStream({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, stream);
}

// A failed read is recorded but does not stop the test, because gtest's ASSERT macros cannot be
// used in a function that returns a value.
std::string WholeTextOf(IStream* stream) {
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(storage::ReadWholeStream(stream, bytes), S_OK);
  return {bytes.begin(), bytes.end()};
}

/// Layouts by display format and members by name, for one package; other packages are not in
/// the package list (S_FALSE), a missing layout is STG_E_FILENOTFOUND.
class FakeAccess final : public PackageLayoutAccess {
 public:
  HRESULT GetPackageLayoutStream(const std::string& guid, const std::string& format, IStream** stream) override {
    *stream = nullptr;
    // The package is checked before the format, so an unlisted guid gives S_FALSE even when the
    // format is missing as well.
    if (guid != kGuid) return S_FALSE;
    const auto it = layouts.find(format);
    return it == layouts.end() ? STG_E_FILENOTFOUND : StreamOf(it->second, stream);
  }
  // The guid is not looked at here: a member is found by its name alone, whichever package is
  // asked for.
  HRESULT GetPackageMemberStream(const std::string& guid, const std::string& name, IStream** stream) override {
    *stream = nullptr;
    const auto it = members.find(name);
    return it == members.end() ? STG_E_FILENOTFOUND : StreamOf(it->second, stream);
  }
  // Public, so a test can replace or erase an entry between two calls; a stream is built from the
  // current text at each request.
  std::map<std::string, std::string> layouts, members;
};

// Pages in document order: intro, ch1 (holding ch1a and ch1b), end (inside a page group).
constexpr char kLayout[] =
    "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\">"
    "<Nerb:PageNode FileName=\"intro.htm\"/>"
    "<Nerb:PageNode FileName=\"ch1.htm\"><Nerb:PageNode FileName=\"ch1a.htm\"/>"
    "<Nerb:PageNode FileName=\"it's.htm\"/></Nerb:PageNode>"
    "<Nerb:PageGroupNode><Nerb:PageNode FileName=\"end.htm\"/></Nerb:PageGroupNode>"
    "<Nerb:IncludedPageList><Nerb:IncludedPage PageFileName=\"ch1.htm\" PageLayoutFileName=\"ch1.xml\"/>"
    "</Nerb:IncludedPageList>"
    "<Nerb:ColorSchemeList><Nerb:ColorScheme Name=\"Dark\"/></Nerb:ColorSchemeList>"
    "</Nerb:PackageLayout>";

class LayoutParserTest : public ::testing::Test {
 protected:
  LayoutParserTest() {
    // Only "PC" gets a layout, so a request for "TV" takes the STG_E_FILENOTFOUND path.
    m_access.layouts["PC"] = kLayout;
    m_access.members["ch1.xml"] = "<PageLayout/>";
    m_parser.SetPackageAccess(&m_access);
  }
  // Expected addresses are built with PackagePageUrl; the FirstPage test spells one out in full,
  // which pins the format itself.
  std::string Url(const std::string& file) { return PackagePageUrl(kGuid, file); }

  // Declared before the parser and so destroyed after it, which keeps the pointer given to
  // SetPackageAccess valid for the parser's whole life.
  FakeAccess m_access;
  CPackageLayoutParser m_parser;
};

TEST_F(LayoutParserTest, FirstPage) {
  std::string url;
  EXPECT_EQ(m_parser.GetFirstPageURL(kGuid, url), S_OK);
  EXPECT_EQ(url, "x-nerb://package.{AAAAAAAA-0000-0000-0000-000000000001}/intro.htm");
  EXPECT_EQ(m_parser.GetFirstPageURL("{other}", url), S_FALSE);  // not listed
  // With the layout gone, the access object's own error code has to come through unchanged.
  m_access.layouts.erase("PC");
  EXPECT_EQ(m_parser.GetFirstPageURL(kGuid, url), STG_E_FILENOTFOUND);
  // Text that is not well-formed XML and a valid layout without pages both give S_FALSE, so a
  // caller cannot tell the two apart by the result.
  m_access.layouts["PC"] = "<broken";
  EXPECT_EQ(m_parser.GetFirstPageURL(kGuid, url), S_FALSE);
  m_access.layouts["PC"] = "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"/>";
  EXPECT_EQ(m_parser.GetFirstPageURL(kGuid, url), S_FALSE);
  CPackageLayoutParser unattached;
  EXPECT_EQ(unattached.GetFirstPageURL(kGuid, url), E_FAIL);
}

// The expected order is that of XPath's following and preceding axes, which leave out descendants
// and ancestors. Forward from ch1.htm, its two nested pages are descendants, so end.htm comes
// next. Back from end.htm, the nearest earlier page is it's.htm, not its parent. The two
// directions are therefore not inverses: intro, ch1, end going forward, but end, it's, ch1a, intro
// going back.
TEST_F(LayoutParserTest, AdjacentPagesAcrossNestedPageNodes) {
  const struct {
    const char* current;
    bool next;
    HRESULT result;
    const char* adjacent;
  } cases[] = {
      {"intro.htm", true, S_OK, "ch1.htm"},
      {"ch1.htm", true, S_OK, "end.htm"},      // its nested pages are skipped
      {"ch1a.htm", true, S_OK, "it's.htm"},
      {"it's.htm", false, S_OK, "ch1a.htm"},   // a quote in the name is matched
      {"ch1a.htm", false, S_OK, "intro.htm"},  // the parent page is skipped
      {"end.htm", false, S_OK, "it's.htm"},
      {"end.htm", true, S_FALSE, ""},          // the last page
      {"intro.htm", false, S_FALSE, ""},       // the first page
      {"absent.htm", true, S_FALSE, ""},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, so the empty text expected with S_FALSE cannot be confused with
    // a result from the row before.
    std::string url;
    EXPECT_EQ(m_parser.GetAdjacentPageURL(kGuid, c.current, c.next, url), c.result) << c.current;
    EXPECT_EQ(url, c.result == S_OK ? Url(c.adjacent) : "") << c.current;
  }
}

TEST_F(LayoutParserTest, IncludedPageLayouts) {
  sys::FakeEventLog log;
  sys::ScopedEventLogSink sink(log);
  com::ComPtr<IStream> stream;
  // ch1.htm matches the PageFileName of the IncludedPage entry, whose PageLayoutFileName, ch1.xml,
  // is then fetched as a member of the package.
  ASSERT_EQ(m_parser.GetPageLayoutStream(kGuid, "ch1.htm", "PC", stream.Put()), S_OK);
  EXPECT_EQ(WholeTextOf(stream.Get()), "<PageLayout/>");
  EXPECT_TRUE(log.Records().empty());

  // intro.htm is a page of the layout but has no IncludedPage entry, so the call fails and writes
  // one error event.
  EXPECT_EQ(m_parser.GetPageLayoutStream(kGuid, "intro.htm", "PC", stream.Put()), E_FAIL);
  const std::vector<sys::EventRecord> records = log.Records();
  // This must stop the test on failure, because records[0] below would read past the end of an
  // empty vector.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].type, sys::EVENTLOG_ERROR_TYPE);
  EXPECT_EQ(records[0].eventId, 4u);
  EXPECT_EQ(records[0].strings, (std::vector<std::string>{
      "GetPackageStream failed @ CPackageLayoutParser::GetPageLayoutStream() - a known cause of the XML error"}));

  // Without a layout for the format the call ends with the access object's code and logs nothing;
  // the one record counted is still that of the call before.
  EXPECT_EQ(m_parser.GetPageLayoutStream(kGuid, "ch1.htm", "TV", stream.Put()), STG_E_FILENOTFOUND);
  EXPECT_EQ(log.Records().size(), 1u);
}

TEST_F(LayoutParserTest, ColorSchemeListAsItsOwnDocument) {
  com::ComPtr<IStream> stream;
  ASSERT_EQ(m_parser.GetColorSchemeListStream(kGuid, "PC", stream.Put()), S_OK);
  const std::string text = WholeTextOf(stream.Get());
  // Searched without the closing bracket, since a namespace declaration may follow the element
  // name. That declaration stood on the layout's root and has to be carried over, or the Nerb
  // prefix would be unbound in the new document.
  EXPECT_NE(text.find("<Nerb:ColorSchemeList"), std::string::npos) << text;
  EXPECT_NE(text.find("urn:schemas-corvane:nerb"), std::string::npos) << text;
  EXPECT_NE(text.find("Dark"), std::string::npos) << text;
  // A missing format is S_FALSE here, while GetFirstPageURL and GetPageLayoutStream return
  // STG_E_FILENOTFOUND for the same cause.
  EXPECT_EQ(m_parser.GetColorSchemeListStream(kGuid, "TV", stream.Put()), S_FALSE);
  m_access.layouts["PC"] = "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"/>";
  EXPECT_EQ(m_parser.GetColorSchemeListStream(kGuid, "PC", stream.Put()), S_FALSE);
}

} // namespace
} // namespace navigation
