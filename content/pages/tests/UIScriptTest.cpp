// The menu-file reader over a small component list: entries in file order, the parameters of
// a page plug-in and their precedence, and the elements it skips.
#include "content/pages/CUIScript.h"

#include "content/schema/XmlDocument.h"
#include "platform/storage/AtomicFile.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pages {
namespace {

// Each test gets a fresh fixture, so the script starts without entries and the component list is
// read anew.
class UIScriptTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests need not check that the
  // file was read.
  void SetUp() override {
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(storage::ReadFileContent(std::string(ZOLM_TEST_DATA) + "/components.xml", bytes), S_OK);
    components = schema::XmlDocument::Parse(std::string(bytes.begin(), bytes.end()), "components.xml");
  }
  // The node belongs to the document in `components` and is valid only while that document lives.
  xmlNodePtr List() const { return xmlDocGetRootElement(components->Get()); }
  // Adds the root element, so a test gives only the entries. The result tells whether the text was
  // parsed, not whether any entry was found.
  bool Parse(const std::string& actions) {
    return script.Parse("<NERBMENUSCRIPT>" + actions + "</NERBMENUSCRIPT>", "menu.xml", List());
  }

  schema::XmlDocumentPtr components;
  CUIScript script;
};

// Written without braces, as the menu file gives it; the parsed class id prints with them.
constexpr char kChordChart[] = "11111111-2222-3333-4444-555555555555";

// An element other than ACTION makes no entry, so three elements give two entries. Parts an entry
// lacks are left as empty strings, and its command id is 0 after parsing.
TEST_F(UIScriptTest, EntriesKeepTheirOrderTitleMenuPageAndAction) {
  ASSERT_TRUE(Parse(R"(<ACTION title="Home" menu="View"><NAVIGATE url="x-nerblib://navigator/home/Home.html"/>)"
                    R"(<NAVIGATE url="second"/><PROGRAMACTION name="ToggleNavigator"/></ACTION>)"
                    R"(<ACTION title="Exit"><PROGRAMACTION name="Exit"/></ACTION>)"
                    R"(<OTHER title="not an entry"/>)"));
  const auto& entries = script.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title, "Home");
  EXPECT_EQ(entries[0].menu, "View");
  EXPECT_EQ(entries[0].url, "x-nerblib://navigator/home/Home.html") << "the first NAVIGATE counts";
  EXPECT_EQ(entries[0].action, "ToggleNavigator");
  EXPECT_EQ(entries[1].menu, "");
  EXPECT_EQ(entries[1].url, "");
  EXPECT_EQ(entries[1].commandId, 0u);
}

TEST_F(UIScriptTest, APagePluginGetsCategoriesParamsFloatingValuesAndItsFrameTitle) {
  ASSERT_TRUE(Parse(std::string(R"(<ACTION title="Chords" menu="Tools"><LOADPLUGIN GUID=")") + kChordChart +
                    R"("><PARAM name="colour" value="red"/><PARAM name="nameless"/><PARAM value="x"/>)"
                    R"(</LOADPLUGIN></ACTION>)"));
  ASSERT_EQ(script.Entries().size(), 1u);
  ASSERT_EQ(script.Entries()[0].plugins.size(), 1u);
  const ComponentRecord& record = script.Entries()[0].plugins[0];
  EXPECT_EQ(com::GuidToString(record.clsid), "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(record.title, "Chord Chart");
  // Only colour is set by the menu text; size and the title come from the component list. The
  // category appears as a parameter whose name and value are the same, and the component's title
  // is repeated as frametitle.
  const ParameterTable expected = {
      {"Category-Tool", "Category-Tool"}, {"colour", "red"}, {"size", "large"}, {"frametitle", "Chord Chart"}};
  EXPECT_EQ(record.parameters, expected) << "a PARAM wins over a floating value; a PARAM lacking a part is skipped";
  EXPECT_TRUE(record.secondParameters.empty());
}

// The frame title is taken from the component only if no PARAM gives one. For a component without
// a title the record's title stays unset, while looking up frametitle gives an empty string.
TEST_F(UIScriptTest, AFrameTitleParamWinsAndATitlelessComponentGivesAnEmptyOne) {
  ASSERT_TRUE(Parse(std::string(R"(<ACTION title="A"><LOADPLUGIN GUID=")") + kChordChart +
                    R"("><PARAM name="frametitle" value="Mine"/></LOADPLUGIN>)"
                    R"(<LOADPLUGIN GUID="AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"/></ACTION>)"));
  const auto& plugins = script.Entries().at(0).plugins;
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(FindParameter(plugins[0].parameters, "frametitle"), "Mine");
  EXPECT_FALSE(plugins[1].title.has_value());
  EXPECT_EQ(FindParameter(plugins[1].parameters, "frametitle"), "");
}

// A plug-in that cannot be resolved is left out alone: its entry stays with no plug-ins. Only the
// missing title costs the whole entry.
TEST_F(UIScriptTest, ElementsLackingWhatTheyNeedAreSkipped) {
  struct Case {
    const char* name;
    std::string action;
    std::size_t entries;
    std::size_t plugins;
  };
  const Case cases[] = {
      {"an ACTION without a title", R"(<ACTION menu="File"/>)", 0, 0},
      {"a LOADPLUGIN without GUID", R"(<ACTION title="t"><LOADPLUGIN/></ACTION>)", 1, 0},
      {"a GUID that is no class id", R"(<ACTION title="t"><LOADPLUGIN GUID="chords"/></ACTION>)", 1, 0},
      {"a class the list lacks", R"(<ACTION title="t"><LOADPLUGIN GUID="99999999-2222-3333-4444-555555555555"/></ACTION>)", 1, 0},
      {"a quote in the class text", R"(<ACTION title="t"><LOADPLUGIN GUID="1' or '1'='1"/></ACTION>)", 1, 0},
  };
  for (const Case& c : cases) {
    // Parsing succeeds even when elements are skipped. The same script is reused for the cases, so
    // the counts also show that a parse replaces the earlier entries instead of adding to them.
    ASSERT_TRUE(Parse(c.action)) << c.name;
    ASSERT_EQ(script.Entries().size(), c.entries) << c.name;
    // Without an entry there is no first element to look at.
    if (c.entries) {
      EXPECT_EQ(script.Entries()[0].plugins.size(), c.plugins) << c.name;
    }
  }
}

// Null is passed for the component list, which suffices for entries without plug-ins.
TEST_F(UIScriptTest, AFileThatDoesNotLoadKeepsTheEntriesAndAnEmptyScriptEmptiesThem) {
  sys::test::TestFolder folder;
  const std::string good = folder.Path() + "/menu.xml";
  const std::string broken = folder.Path() + "/broken.xml";
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(good) << R"(<NERBMENUSCRIPT><ACTION title="Exit"/></NERBMENUSCRIPT>)";
  std::ofstream(broken) << R"(<NERBMENUSCRIPT><ACTION title="Exit")";
  ASSERT_TRUE(script.Load(good, nullptr));
  EXPECT_FALSE(script.Load(broken, nullptr));
  EXPECT_FALSE(script.Load(folder.Path() + "/missing.xml", nullptr));
  // The one entry is still that of the good file, after both a malformed and a missing one.
  EXPECT_EQ(script.Entries().size(), 1u);
  ASSERT_TRUE(script.Parse("<NERBMENUSCRIPT/>", "empty.xml", nullptr));
  EXPECT_TRUE(script.Entries().empty());
}

} // namespace
} // namespace pages
