// What the view's x-nerb handler serves: package members of every size byte for byte, package
// pages shown as the HTML of their style sheet with what that links, the developer dump, and
// the addresses that lead out of their place refused.
#include "content/pathwarden/tests/FailingMemberStore.h"
#include "content/pathwardenview/tests/ViewFixture.h"
#include "content/pathwardenview/TransformDump.h"
#include "shared/settings/FileLocations.h"
#include "shared/settings/Settings.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pathwardenview {
namespace {

using testing::kWebGuid;
using testing::WebPage;

/// `size` bytes of a pattern that changes from one 32 KiB chunk to the next.
std::string PatternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 32768) & 0xFF);
  return bytes;
}

/// "<length>:<32-bit FNV-1a>" of the bytes, as the page script below computes it.
std::string LengthAndChecksum(const std::string& bytes) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 16777619u;
  return std::to_string(bytes.size()) + ":" + std::to_string(hash);
}

/// Page script that reads `url` and answers LengthAndChecksum of its bytes, or "refused".
QString ReadScript(const std::string& url) {
  return QString::fromStdString(
      "new Promise(function (done) { var x = new XMLHttpRequest(); x.open('GET', '" + url + "');"
      " x.responseType = 'arraybuffer';"
      " x.onload = function () { if (x.status >= 400) return done('refused'); var b = new Uint8Array(x.response), h = 2166136261;"
      "   for (var i = 0; i < b.length; ++i) h = Math.imul(h ^ b[i], 16777619) >>> 0; done(b.length + ':' + h); };"
      " x.onerror = function () { done('refused'); }; x.send(); })");
}

std::string PngBytes() {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data().toStdString();
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

const std::string kPage =
    "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"x-nerb://stylesheets/Stylesheet.xsl\"?>"
    "<Page><Title>Scales</Title></Page>";
/// A page whose own style sheet reads a file of the machine.
std::string OutsidePage() { return "<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"outside.xsl\"?><Outside/>"; }
std::string OutsideXsl(const std::string& file) {
  return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:template match=\"/\"><html><body><p id=\"outside\"><xsl:value-of select=\"document('file://" +
         file + "')\"/></p></body></html></xsl:template></xsl:stylesheet>";
}
constexpr char kSecret[] = "secret-of-the-machine";

const std::string kCommonXsl =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template name=\"common\">imported</xsl:template></xsl:stylesheet>";
const std::string kPageXsl = std::string(
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:import href=\"x-nerb://package.") + kWebGuid + "/common.xsl\"/>"
    "<xsl:output method=\"html\"/>"
    "<xsl:template match=\"/Page\"><html><head><link rel=\"stylesheet\" href=\"x-nerb://stylesheets/Stylesheet.css\"/>"
    "</head><body><h1 id=\"title\"><xsl:value-of select=\"Title\"/></h1>"
    "<p id=\"common\"><xsl:call-template name=\"common\"/></p>"
    "<img id=\"image\" src=\"picture.png\"/></body></html></xsl:template></xsl:stylesheet>";

class ContentServingTest : public testing::ViewFixture {
 protected:
  ContentServingTest()
      : ViewFixture({{"outside.xml", OutsidePage()},
                     {"outside.xsl", OutsideXsl(SecretFile())},
                     {"page.html", "<html><body>reader</body></html>"},
                     {"exact.bin", PatternBytes(65536)},
                     {"over.bin", PatternBytes(65537)},
                     {"big.bin", PatternBytes(2 * 1024 * 1024)},
                     {"empty.bin", ""},
                     {"big.txt", PatternBytes(200000)},
                     {"p1.xml", kPage},
                     {"P3.XML", kPage},
                     {"plain.xml", "<Page>no style sheet</Page>"},
                     {"common.xsl", kCommonXsl},
                     {"picture.png", PngBytes()}},
                    {{"Page.xsl", kPageXsl}, {"Page.css", "#title { color: rgb(1, 2, 3); }"}}) {
    std::ofstream(SecretFile()) << "<s>" << kSecret << "</s>";
  }
  static std::string SecretFile() { return (std::filesystem::temp_directory_path() / "zolm-view-secret.xml").string(); }
};

TEST_F(ContentServingTest, MembersOfEverySizeArriveByteForByte) {
  ASSERT_TRUE(Load(WebPage("page.html")));
  // Up to 65536 bytes a member is announced at once; beyond, it is read ahead in chunks.
  for (const auto& [name, size] : std::vector<std::pair<std::string, std::size_t>>{
           {"empty.bin", 0}, {"exact.bin", 65536}, {"over.bin", 65537}, {"big.bin", 2 * 1024 * 1024}}) {
    EXPECT_EQ(Run(ReadScript(WebPage(name))), "\"" + LengthAndChecksum(PatternBytes(size)) + "\"") << name;
  }
}

TEST_F(ContentServingTest, ATransferThatThePageDropsMidwayEndsWithItsReadAhead) {
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(Load(WebPage("page.html")));
    Run(QString::fromStdString("(function () { var x = new XMLHttpRequest(); x.open('GET', '" + WebPage("big.bin") +
                               "'); x.send(); return 0; })()"));
  }
  ASSERT_TRUE(Load(WebPage("page.html")));
  EXPECT_EQ(Run(ReadScript(WebPage("over.bin"))), "\"" + LengthAndChecksum(PatternBytes(65537)) + "\"");
}

TEST_F(ContentServingTest, AMemberWhoseReadFailsPartWayFailsItsRequest) {
  ASSERT_TRUE(Load(WebPage("page.html")));
  // A text member goes out as it arrives; a member read as XML is collected first.
  for (const char* name : {"big.txt", "big.bin"}) {
    SCOPED_TRACE(name);
    const std::wstring member(name, name + std::strlen(name));
    const auto failing = com::MakeObject<pathwarden::testing::FailingMemberStore>(m_packages.Get(), member, 100000);
    pathwarden::ProtocolModuleInit({failing.Get(), m_access.get(), &m_parser, m_assetshelf.Get()});
    EXPECT_EQ(Run(ReadScript(WebPage(name))), "\"refused\"");
    EXPECT_FALSE(Load(WebPage(name))) << "a page of such a member shows the error";
    ASSERT_TRUE(Load(WebPage("page.html")));
  }
}

TEST_F(ContentServingTest, AddressesLeadingOutOfTheirPlaceAreRefused) {
  // The engine resolves plain and escaped dot segments itself; what reaches the handler with a
  // ".." segment (an escaped backslash keeps it) is refused, as is a stock image outside.
  ASSERT_TRUE(Load(WebPage("page.html")));
  for (const std::string& url : {WebPage("..%5cPackageList.xml"), WebPage("%2e%2e%5c%2e%2e%5cPackageList.xml"),
                                 WebPage("a%5c..%5c..%5cPackageList.xml"),
                                 std::string("x-nerb://stockimage/..%5c..%5cPackageList.xml")}) {
    EXPECT_FALSE(Load(url)) << url;
  }
  ASSERT_TRUE(Load(WebPage("page.html")));
  EXPECT_EQ(Run(ReadScript(WebPage("..%5cPackageList.xml"))), "\"refused\"");
}

TEST_F(ContentServingTest, APackagePageShowsTheHtmlOfItsStyleSheetWithWhatItLinks) {
  ASSERT_TRUE(Load(WebPage("p1.xml")));
  EXPECT_EQ(Run("document.getElementById('title').textContent"), "\"Scales\"");
  EXPECT_EQ(Run("document.getElementById('common').textContent"), "\"imported\"");
  EXPECT_EQ(Run("getComputedStyle(document.getElementById('title')).color"), "\"rgb(1, 2, 3)\"");
  EXPECT_EQ(Run("new Promise(function (done) { var i = document.getElementById('image');"
                " if (i.complete) done(i.naturalWidth); else i.onload = function () { done(i.naturalWidth); }; })"),
            "3");
  // A page that names no style sheet is shown as it is.
  EXPECT_EQ(Run("document.contentType"), "\"text/html\"");
  ASSERT_TRUE(Load(WebPage("plain.xml")));
  EXPECT_EQ(Run("document.contentType"), "\"text/xml\"");
}

TEST_F(ContentServingTest, AStyleSheetThatReadsTheMachinesFilesShowsNoneOfThem) {
  ASSERT_TRUE(Load(WebPage("outside.xml")));
  EXPECT_EQ(Run(QString("document.documentElement.outerHTML.indexOf('") + kSecret + "')"), "-1");
}

TEST_F(ContentServingTest, TheDeveloperDumpGetsOneRecordPerTransformedXmlPage) {
  std::filesystem::remove(TransformDumpPath());
  ASSERT_TRUE(Load(WebPage("p1.xml")));
  EXPECT_FALSE(std::filesystem::exists(TransformDumpPath())) << "the option is off";
  settings::WriteSetting(L"DevOptions", L"DumpTransformedOutput", L"enabled");
  ASSERT_TRUE(Load(WebPage("p1.xml")));
  ASSERT_TRUE(Load(WebPage("plain.xml")));  // not transformed
  ASSERT_TRUE(Load(WebPage("P3.XML")));     // transformed, but its ending is not ".xml"
  EXPECT_EQ(Run("document.getElementById('title').textContent"), "\"Scales\"");
  ASSERT_TRUE(Load(WebPage("p1.xml")));
  const std::string dump = FileText(TransformDumpPath());
  const std::string header = std::string(32, '-') + "\n";
  std::size_t records = 0;
  for (std::size_t at = dump.find(header); at != std::string::npos; at = dump.find(header, at + 1)) ++records;
  EXPECT_EQ(records, 2u) << dump;
  EXPECT_NE(dump.find(std::string(" p1.xml ") + kWebGuid + "\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("<h1 id=\"title\">Scales</h1>"), std::string::npos) << dump;
  std::filesystem::remove(TransformDumpPath());
}

} // namespace
} // namespace pathwardenview
