// The package details template and its fillers: property texts, access and print rights, the
// price and the thumbnail.
#include "content/pages/library/PackageDetails.h"

#include "content/library/PackageTexts.h"
#include "content/pages/library/tests/FakeLibraryContent.h"
#include "platform/registry/tests/TestHome.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

using testing::FakeContentLibrary;
using testing::PackageFacts;

constexpr char kTemplate[] =
    "Nerb:Summary?|Nerb:Title?|Nerb:Keyword[@ClassificationCode='Instrument']?|Nerb:Author?|Nerb:Artist?|"
    "Nerb:AccessRights?|Nerb:Publisher?|Nerb:CopyrightNotice/Nerb:CopyrightClause?|Nerb:Price?|Nerb:Thumbnail?|"
    "Nerb:PrintRights?";

TEST(VariantToDisplayText, JoinsArraysAndNamesWhatIsMissing) {
  struct Case {
    const char* what;
    VARIANT value;
    std::string expected;
  } cases[] = {
      {"empty value", VARIANT{}, "N/A"},
      {"two names", library::MakeStringArray({u"Anna", u"Ben"}), "Anna,Ben"},
      {"array of variants", library::MakeStringArray({u"Anna"}, VT_ARRAY | VT_VARIANT), "Anna"},
      {"no elements", library::MakeStringArray({}), "N/A"},
      {"one empty string", library::MakeStringArray({u""}), "N/A"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VariantToDisplayText(c.value, ",", "N/A"), c.expected);
    VariantClear(&c.value);
  }
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"plain");
  EXPECT_EQ(VariantToDisplayText(text, ",", "N/A"), "") << "a value of another kind";
  VariantClear(&text);
}

PackageFacts Package() {
  PackageFacts facts;
  facts.guid = "1111-2222";
  facts.code = "song_1";
  facts.title = "Etude";
  facts.authors = std::vector<std::u16string>{u"Anna", u"Ben"};
  facts.artists = std::vector<std::u16string>{u"Band"};
  facts.instruments = std::vector<std::u16string>{u"Piano"};
  facts.summary = std::vector<std::u16string>{u"A study"};
  facts.publisher = std::vector<std::u16string>{u"Press"};
  facts.copyright = std::vector<std::u16string>{u"(c) 2001"};
  facts.price = "$1.99";
  facts.installed = true;
  return facts;
}

TEST(PackageDetails, FillsThePlaceholdersForEachKindOfPackage) {
  registry::testing::TestHome home;
  struct Case {
    const char* what;
    PackageFacts facts;
    bool showGuid = false;
    bool thumbnailAnswers = false;
    bool thumbnailServer = true;
    std::string expected;
  };
  PackageFacts preview = Package();
  PackageFacts publicDomain = Package();
  publicDomain.publicDomain = true;
  publicDomain.purchased = true;
  PackageFacts notInstalled = Package();
  notInstalled.installed = false;
  notInstalled.purchased = true;
  PackageFacts noSummary = Package();
  noSummary.summary.reset();
  noSummary.publisher.reset();
  noSummary.price.clear();
  PackageFacts hostile = Package();
  hostile.title = "<b>Don't</b>";
  hostile.summary = std::vector<std::u16string>{u"a < b & c"};
  const Case cases[] = {
      {"preview of an installed package", preview, false, false, true,
       "A study|Etude|Piano|Anna,Ben|Band|Preview|Press|(c) 2001|$1.99|x-nerblib://navigator/defaultPackageThumb.png|"
       "limited access"},
      {"public domain: no price, unlimited printing", publicDomain, false, true, true,
       "A study|Etude|Piano|Anna,Ben|Band|Public Domain|Press|(c) 2001|N/A|https://img.example/t?code=song_1|unlimited"},
      {"purchased but not installed", notInstalled, false, false, false,
       "A study|Etude|Piano|Anna,Ben|Band|Full (not installed)|Press|(c) 2001|$1.99|"
       "x-nerblib://navigator/defaultPackageThumb.png| - <a href = \"https://shop.example/print/song_1\"><i>Buy "
       "more...</i></a>"},
      {"no summary: the title; no price: N/A; GUID shown", noSummary, true, false, true,
       "Etude 1111-2222|Etude 1111-2222|Piano|Anna,Ben|Band|Preview|N/A|(c) 2001|N/A|"
       "x-nerblib://navigator/defaultPackageThumb.png|limited access"},
      {"catalogue texts are escaped", hostile, false, false, true,
       "a &lt; b &amp; c|&lt;b&gt;Don&#39;t&lt;/b&gt;|Piano|Anna,Ben|Band|Preview|Press|(c) 2001|$1.99|"
       "x-nerblib://navigator/defaultPackageThumb.png|limited access"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings::WriteSetting(L"DevOptions", L"ShowPackageGUIDInLibraryViewDetails", c.showGuid ? L"enabled" : L"");
    auto library = com::MakeObject<FakeContentLibrary>();
    library->queries["all"] = {{"Group", false, {c.facts}}};
    if (c.thumbnailServer) library->serverUrls["PackageThumbnail"] = "https://img.example/t?code=";
    library->serverUrls["AddPrintToCart"] = "https://shop.example/print/%s";
    std::vector<std::string> probed;
    PackageDetailSources sources{library.Get(),
                                 [&](const std::string& url) {
                                   probed.push_back(url);
                                   return c.thumbnailAnswers;
                                 },
                                 nullptr, nullptr};
    auto package = com::MakeObject<testing::FakePackage>(c.facts);
    std::string html = kTemplate;
    FillPackageDetails(*package, sources, html);
    FillPrintRights(*package, sources, "", html);
    EXPECT_EQ(html, c.expected);
    EXPECT_EQ(probed, c.thumbnailServer ? std::vector<std::string>{"https://img.example/t?code=song_1"}
                                        : std::vector<std::string>{});
  }
}

TEST(PackageDetails, PrintRightsAreTranslatedAndNeedTheLibraryForTheLink) {
  PackageFacts bought = Package();
  bought.purchased = true;
  auto package = com::MakeObject<testing::FakePackage>(bought);
  const auto translate = [](const std::string& text) { return "[" + text + "]"; };
  std::string withoutLibrary = "x Nerb:PrintRights? y Nerb:PrintRights?";
  FillPrintRights(*package, PackageDetailSources{nullptr, nullptr, translate, nullptr}, "buy", withoutLibrary);
  EXPECT_EQ(withoutLibrary, "x  y ");

  auto library = com::MakeObject<FakeContentLibrary>();
  library->serverUrls["AddPrintToCart"] = "https://shop.example/%s/%d%%";
  std::string html = "Nerb:PrintRights?";
  FillPrintRights(*package, PackageDetailSources{library.Get(), nullptr, translate, nullptr}, "buy", html);
  EXPECT_EQ(html, " - <a href = \"javascript:buy(&#39;https://shop.example/song_1/%d%%&#39;)\"><i>[Buy more...]</i></a>")
      << "the template is filled by substitution, not as a format";

  bought.purchased = false;
  std::string limited = "Nerb:PrintRights?";
  FillPrintRights(*com::MakeObject<testing::FakePackage>(bought), PackageDetailSources{library.Get(), nullptr, translate, nullptr},
                  "buy", limited);
  EXPECT_EQ(limited, "[limited access]");
}

TEST(PackageDetails, ThePriceIsAskedByCodeAndNeverForPublicDomain) {
  registry::testing::TestHome home;
  std::vector<std::string> asked;
  PackageDetailSources sources;
  sources.askPrice = [&](const std::string& code) {
    asked.push_back(code);
    return std::string("EUR 2");
  };
  PackageFacts facts = Package();
  std::string html = "Nerb:Price?";
  FillPackageDetails(*com::MakeObject<testing::FakePackage>(facts), sources, html);
  EXPECT_EQ(html, "EUR 2");
  facts.publicDomain = true;
  html = "Nerb:Price?";
  FillPackageDetails(*com::MakeObject<testing::FakePackage>(facts), sources, html);
  EXPECT_EQ(html, "N/A");
  EXPECT_EQ(asked, std::vector<std::string>{"song_1"});
}

} // namespace
} // namespace pages
