/*
 * Pins down how content URLs are classified, split, searched for query values, unescaped and
 * combined, and which member paths count as inside a package. Most tests run a table of cases
 * through one function and print the failing input. The fixture supplies a fake package list for
 * the functions that look up GUIDs, and the navigator test uses a fake shelf instead. Several
 * tests fill their output variables beforehand, to tell a value that was cleared or set from one
 * left alone.
 */
#include "content/pathwarden/ContentUrl.h"

#include "content/navigation/PathContainment.h"
#include "content/pathwarden/tests/FakeAssetshelf.h"
#include "content/pathwarden/tests/FakePackageAccess.h"

#include <gtest/gtest.h>

#include <cctype>

namespace pathwarden {
namespace {

using testing::FakeAssetshelf;
using testing::FakePackageAccess;

// The letters in this GUID matter: the test of lower-cased GUIDs needs something whose case can
// change.
constexpr char kAlphaGuid[] = "{8E1A42B0-7C5D-4F11-9A3E-2B6D90C1F4A7}";
constexpr char kDefault[] = "{00000000-1111-2222-3333-444444444444}";

class ContentUrlTest : public ::testing::Test {
 protected:
  // Alpha has a configuration file and the default package has none. The default GUID is what a
  // URL without a GUID of its own is expected to resolve to.
  ContentUrlTest() {
    m_access.List(kAlphaGuid, "/data/packages/Alpha", "Alpha.xml");
    m_access.List(kDefault, "/data/packages/Default");
    m_access.SetDefaultGuid(kDefault);
  }
  FakePackageAccess m_access;
};

TEST(ContentUrl, ClassifiesSchemesByExactPrefix) {
  std::string name = "untouched";
  EXPECT_EQ(ClassifyContentScheme("x-nerb://package/a.xml", &name), ContentScheme::Nerb);
  EXPECT_EQ(name, "x-nerb");
  // This scheme begins with the letters of the shorter one, so matching "x-nerb" alone would
  // classify it wrongly.
  EXPECT_EQ(ClassifyContentScheme("x-nerblib://navigator/a.html", &name), ContentScheme::NerbLib);
  EXPECT_EQ(name, "x-nerblib");
  // Reset so that the last check proves that neither unrecognised URL wrote to the name.
  name = "untouched";
  EXPECT_EQ(ClassifyContentScheme("X-NERB://package/a.xml", &name), ContentScheme::None);
  EXPECT_EQ(ClassifyContentScheme("http://example.org/", &name), ContentScheme::None);
  EXPECT_EQ(name, "untouched");
}

TEST_F(ContentUrlTest, SplitsNerbUrls) {
  struct Case {
    std::string url;
    HRESULT result;
    std::string kind, guid, path, folder;
  };
  const std::string guid = kAlphaGuid;
  // The rows fix the finer rules. A dot after the first slash belongs to the path, not to a GUID;
  // an escaped %2F separates like a slash; only the last "#" starts a fragment, so "a#b#c" keeps
  // "a#b". An unlisted GUID gives S_FALSE and no folder, but kind, GUID and path are still filled
  // in.
  const Case cases[] = {
      {"x-nerb://package." + guid + "/pages/p1.xml#top", S_OK, "package", guid, "pages\\p1.xml", "/data/packages/Alpha"},
      {"x-nerb://stylesheets/Stylesheet.xsl", S_OK, "stylesheets", kDefault, "Stylesheet.xsl", "/data/packages/Default"},
      {"x-nerb://package/a.b/c", S_OK, "package", kDefault, "a.b\\c", "/data/packages/Default"},
      {"x-nerb://package." + guid + "%2Fpages%2Fp1.xml", S_OK, "package", guid, "pages\\p1.xml", "/data/packages/Alpha"},
      {"x-nerb://package." + guid + "/a#b#c", S_OK, "package", guid, "a#b", "/data/packages/Alpha"},
      {"x-nerb://package.{UNLISTED}/a.xml", S_FALSE, "package", "{UNLISTED}", "a.xml", ""},
  };
  for (const Case& c : cases) {
    ContentUrlParts parts;
    EXPECT_EQ(ParseNerbURL(c.url, parts, &m_access), c.result) << c.url;
    EXPECT_EQ(parts.kind, c.kind) << c.url;
    EXPECT_EQ(parts.packageGuid, c.guid) << c.url;
    EXPECT_EQ(parts.path, c.path) << c.url;
    EXPECT_EQ(parts.folder, c.folder) << c.url;
  }
}

TEST_F(ContentUrlTest, GivesTheConfigurationFileOfTheListedPackage) {
  ContentUrlParts parts;
  ASSERT_EQ(ParseContentURL(std::string("x-nerb://package.") + kAlphaGuid + "/p.xml", parts, &m_access, nullptr), S_OK);
  EXPECT_EQ(parts.contentFile, "Alpha.xml");
}

TEST_F(ContentUrlTest, AUrlThatDoesNotSplitKeepsTheCallersParts) {
  // The first URL has a GUID but no path after it, the second no scheme; both give 1, which is
  // S_FALSE.
  for (const std::string& url : {std::string("x-nerb://package.") + kAlphaGuid, std::string("no scheme at all")}) {
    // The values stand in the order path, folder, GUID, configuration file, kind.
    ContentUrlParts parts{"/keep/path", "/keep/folder", "keep-guid", "keep.xml", "keep"};
    EXPECT_EQ(ParseNerbURL(url, parts, &m_access), 1) << url;
    EXPECT_EQ(parts.kind, "keep");
    EXPECT_EQ(parts.packageGuid, "keep-guid");
    EXPECT_EQ(parts.path, "keep\\path") << "the separators and the leading one are still mended";
    EXPECT_EQ(parts.folder, "/keep/folder");
  }
}

TEST(ContentUrl, SplitsNavigatorUrls) {
  FakeAssetshelf assetshelf;
  assetshelf.AddPage("catalog/Navigator.html", "<html></html>");
  // Folder, GUID and file start filled, so the checks below show that the folder is replaced and
  // the other two are emptied.
  ContentUrlParts parts{"", "folder", "guid", "file", ""};
  EXPECT_EQ(ParseContentURL("x-nerblib://navigator/catalog/Navigator.html?handle=h", parts, nullptr, &assetshelf), S_OK);
  EXPECT_EQ(parts.path, "catalog/Navigator.html");
  EXPECT_EQ(parts.folder, testing::kFakeAssetshelfPath);
  EXPECT_EQ(parts.packageGuid, "");
  EXPECT_EQ(parts.contentFile, "");
  EXPECT_EQ(parts.kind, "navigator");

  // The parts still hold the folder of the successful call, so the next check proves that a
  // missing page clears it.
  EXPECT_EQ(ParseNavigatorURL("x-nerblib://navigator/Missing.html", parts, &assetshelf), 1);
  EXPECT_EQ(parts.folder, "");
  EXPECT_EQ(ParseNavigatorURL("x-nerblib://elsewhere/Missing.html", parts, &assetshelf), 1);
  // Without a shelf the result is an error, not the 1 of a page that is not found.
  EXPECT_EQ(ParseNavigatorURL("x-nerblib://navigator/catalog/Navigator.html", parts, nullptr), E_FAIL);
}

TEST(ContentUrl, FindsQueryValues) {
  struct Case {
    std::string key, url;
    bool found;
    std::string value;
  };
  // Keys match in any case but only as a whole, so "sort" does not find "sortdir" and "handle"
  // passes over "handlex". Surrounding blanks and quotes are removed, even escaped ones, while a
  // "#" stays in the value. A key with nothing after "=" is found with an empty value, unlike a
  // missing key.
  const Case cases[] = {
      {"sort", "x-nerblib://navigator/p.html?handle=h&sort=title", true, "title"},
      {"SORT", "x-nerblib://navigator/p.html?handle=h&sort=title", true, "title"},
      {"sort", "x-nerblib://navigator/p.html?handle=h&sortdir=ascending", false, "old"},
      {"handle", "x-nerblib://navigator/p.html?handle=%22word%22", true, "word"},
      {"handle", "x-nerblib://navigator/p.html?handle= 'a b' ", true, "a b"},
      {"handle", "x-nerblib://navigator/p.html?handle=h#frag", true, "h#frag"},
      {"handle", "x-nerblib://navigator/p.html?handle=", true, ""},
      {"handle", "x-nerblib://navigator/p.html", false, "old"},
      {"handle", "x-nerblib://navigator/p.html?handlex=1&handle=2", true, "2"},
  };
  for (const Case& c : cases) {
    // A key that is not found must leave this value as it is.
    std::string value = "old";
    EXPECT_EQ(GetQueryValue(c.key, c.url, value), c.found) << c.url;
    EXPECT_EQ(value, c.value) << c.url;
  }
}

TEST(ContentUrl, UnescapesOnlyCompleteEscapes) {
  EXPECT_EQ(PercentUnescape("a%2Fb%2fc"), "a/b/c");
  EXPECT_EQ(PercentUnescape("100%"), "100%");
  EXPECT_EQ(PercentUnescape("%4"), "%4");
  // A broken escape is kept as it stands and the scan goes on, so the complete %41 after it still
  // becomes "A".
  EXPECT_EQ(PercentUnescape("%zz%41"), "%zzA");
}

TEST_F(ContentUrlTest, CombinesGuidlessUrlsWithThePagesGuid) {
  const std::string page = std::string("x-nerb://package.") + kAlphaGuid + "/pages/p1.xml";
  struct Case {
    std::string base, relative;
    HRESULT result;
    std::string combined;
  };
  // A URL without a GUID takes over the one of the page, and its query is kept. The file: forms
  // are unwrapped, with "|" turned back into ":", and stockimage URLs get no GUID. A URL that has
  // its own GUID, is of another kind or has a base of another scheme gives INET_E_DEFAULT_ACTION,
  // and a base with an unlisted GUID gives S_FALSE; both leave the result empty.
  const Case cases[] = {
      {page, "x-nerb://pagelayouts/x.xml?PageFileName=p1.xml", S_OK,
       std::string("x-nerb://pagelayouts.") + kAlphaGuid + "/x.xml?PageFileName=p1.xml"},
      {page, "x-nerb://stylesheets/Stylesheet.xsl", S_OK,
       std::string("x-nerb://stylesheets.") + kAlphaGuid + "/Stylesheet.xsl"},
      {page, "file:///x-nerb://stockimage/a.png", S_OK, "x-nerb://stockimage/a.png"},
      {page, "file://x-nerb|//stockimage/a.png", S_OK, "x-nerb://stockimage/a.png"},
      {page, "x-nerb://stylesheets.{OTHER}/Stylesheet.xsl", INET_E_DEFAULT_ACTION, ""},
      {page, "file:///tmp/a.png", INET_E_DEFAULT_ACTION, ""},
      {page, "images/a.png", INET_E_DEFAULT_ACTION, ""},
      {"x-nerblib://navigator/p.html", "x-nerb://pagelayouts/x.xml", INET_E_DEFAULT_ACTION, ""},
      {"x-nerb://package.{UNLISTED}/p.xml", "x-nerb://stylesheets/Stylesheet.xsl", S_FALSE, ""},
  };
  for (const Case& c : cases) {
    std::string combined;
    EXPECT_EQ(CombineXNerbUrl(c.base, c.relative, &m_access, combined), c.result) << c.relative;
    EXPECT_EQ(combined, c.combined) << c.relative;
  }
}

TEST_F(ContentUrlTest, RestoresTheListedCaseOfALowerCasedGuid) {
  const std::string listed = kAlphaGuid;
  std::string lower = listed;
  // The cast is needed because tolower is undefined for negative char values.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Only the GUID after the kind is restored; the same GUID in the query keeps its lower case.
  // URLs with an unlisted GUID, without one or of the other scheme come back unchanged.
  const struct {
    std::string url, expected;
  } cases[] = {
      {"x-nerb://package." + lower + "/pages/P1.xml", "x-nerb://package." + listed + "/pages/P1.xml"},
      {"x-nerb://stylesheets." + lower + "/Stylesheet.xsl?a=" + lower, "x-nerb://stylesheets." + listed + "/Stylesheet.xsl?a=" + lower},
      {"x-nerb://package.{unlisted}/p.xml", "x-nerb://package.{unlisted}/p.xml"},
      {"x-nerb://stylesheets/Stylesheet.xsl", "x-nerb://stylesheets/Stylesheet.xsl"},
      {"x-nerb://package/a.b/c", "x-nerb://package/a.b/c"},
      {"x-nerblib://navigator/p.html", "x-nerblib://navigator/p.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithListedGuidCase(c.url, m_access), c.expected) << c.url;
}

TEST(ContentUrl, MemberPathsMustStayInsideThePackage) {
  struct Case {
    std::string path;
    bool contained;
  };
  // Two dots are refused only as a whole path component, so "a..b" passes, while "a/../x" fails
  // although it would end up inside again. The explicit length of 3 keeps the zero byte in the
  // string; without it the row would test just "a".
  const Case cases[] = {
      {"pages\\p1.xml", true},    {"a..b\\c", true},       {"..\\x", false},  {"a\\..\\..\\x", false},
      {"a/../x", false},          {"\\etc\\passwd", false}, {"/etc/passwd", false},
      {std::string("a\0b", 3), false}, {"", false},          {"a\\..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(navigation::IsContainedMemberPath(c.path), c.contained) << c.path;
}

} // namespace
} // namespace pathwarden
