// What the manager reads and writes without its windows: the component selections of the
// catalogue, the help topics and help pages, and the tab manager's saved state.
#include "content/pages/ComponentCatalog.h"
#include "content/pages/HelpPages.h"
#include "content/pages/TabManagerState.h"

#include "content/schema/XmlDocument.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/storage/StorageApi.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

// Wraps the fragments in a list root that declares the Nerb prefix, without which they would not
// be well-formed with their namespace. The callback answers true for every class id, so a
// component is dropped only by the selection's own rules. The document stays in a local variable
// because the root node belongs to it and must outlive the call.
std::vector<ComponentRecord> Select(const std::string& components, ComponentSelection selection) {
  const schema::XmlDocumentPtr document = schema::XmlDocument::Parse(
      R"(<Nerb:ComponentList xmlns:Nerb="urn:schemas-corvane:nerb">)" + components + "</Nerb:ComponentList>", "c.xml");
  return SelectComponents(xmlDocGetRootElement(document->Get()), selection, [](const CLSID&, const std::string&) {
    return true;
  });
}

// The defaults, Floating and True, are the combination the parameter table accepts, so a test
// names the context or the flag only to have a value left out. Text is pasted in unescaped and
// must already be valid XML.
std::string Parameter(const char* code, const char* value, const char* context = "Floating",
                      const char* required = "True") {
  return std::string(R"(<Nerb:ComponentParameter ComponentParameterCode=")") + code +
         R"("><Nerb:ComponentParameterValue Context=")" + context + R"(" Required=")" + required + R"(">)" + value +
         "</Nerb:ComponentParameterValue></Nerb:ComponentParameter>";
}

std::string Component(const char* title, const std::string& inner, const char* guid = "12345678-0000-0000-0000-00000000000A") {
  return std::string(R"(<Nerb:Component GUID=")") + guid + R"("><Nerb:Title>)" + title + "</Nerb:Title>" + inner +
         "</Nerb:Component>";
}

TEST(ComponentCatalog, SelectionsFollowForceDockRefreshParamAndTheTransportTitle) {
  // Neither selection is the complement of the other: a force-docked component with a refresh
  // parameter falls out of both. That parameter's value is empty here, so its presence alone
  // counts. The transport title bars a component from the tools, yet force-docking still selects
  // it. A missing title or an unreadable GUID excludes it from both, even though the callback
  // accepts everything.
  const struct {
    const char* name;
    std::string component;
    bool tool, docked;
  } cases[] = {
      {"plain", Component("Chords", ""), true, false},
      {"force-docked", Component("Score", Parameter("forcedock", "1")), false, true},
      {"force-docked with a refresh parameter", Component("X", Parameter("forcedock", "1") + Parameter("RefreshParam", "")),
       false, false},
      {"transport in capitals", Component("TRANSPORT", ""), false, false},
      {"force-docked transport", Component("TRANSPORT", Parameter("forcedock", "1")), false, true},
      {"no title", R"(<Nerb:Component GUID="12345678-0000-0000-0000-00000000000A"/>)", false, false},
      {"bad guid", Component("Chords", "", "not a guid"), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Select(c.component, ComponentSelection::Tools).size(), c.tool ? 1u : 0u) << c.name;
    EXPECT_EQ(Select(c.component, ComponentSelection::ForceDocked).size(), c.docked ? 1u : 0u) << c.name;
  }
}

TEST(ComponentCatalog, TheTableTakesFloatingRequiredValuesFirstWinsAndTheCategory) {
  // Four parameters go in and one survives: "large" comes before "small" for the same code, "side"
  // has the Docked context, and "colour" is not required. The other two expected entries come from
  // the category element and the title.
  const auto records = Select(Component("Chords", R"(<Nerb:ImplementedComponentCategory ComponentCategoryCode="Tool"/>)" +
                                                      Parameter("size", "large") + Parameter("size", "small") +
                                                      Parameter("side", "left", "Docked") +
                                                      Parameter("colour", "red", "Floating", "False")),
                              ComponentSelection::Tools);
  ASSERT_EQ(records.size(), 1u);
  const ParameterTable expected = {{"Category-Tool", "Category-Tool"}, {"frametitle", "Chords"}, {"size", "large"}};
  EXPECT_EQ(records[0].parameters, expected);
  EXPECT_EQ(ComponentGuidText(records[0].clsid), "12345678-0000-0000-0000-00000000000A");
}

TEST(HelpPages, HelpFilesOfTheSystemsToolsHaveTopics) {
  // The lookup ignores case and leading backslashes; an unknown or empty file name gives an empty
  // topic.
  const struct {
    const char* helpFile;
    const char* topic;
  } cases[] = {
      {"Fadeboard.chm", "5.0_tools.html#5.9"}, {"\\\\FADEBOARD.CHM", "5.0_tools.html#5.9"},
      {"\\Deckbar.chm", "4.0_usingtitles.html#4.1.2.1"}, {"zolmnavigator.chm", "5.0_tools.html#5.6"},
      {"Other.chm", ""}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FindHelpTopic(c.helpFile), c.topic) << c.helpFile;
  EXPECT_EQ(HelpFilePage("/h", "\\ZolmScore.chm"), "/h/ZolmScore.html");
  // Backslashes count as separators here, so "..\\..\\etc\\passwd.chm" is cut to "passwd" and the
  // page stays inside the help folder. A name with nothing after its last backslash gives no page
  // at all.
  EXPECT_EQ(HelpFilePage("/h", "..\\..\\etc\\passwd.chm"), "/h/passwd.html") << "only the base name counts";
  EXPECT_EQ(HelpFilePage("/h", "\\"), std::nullopt);
}

class TabManagerStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a name the storage is a temporary file, deleted on release, so each test starts with
    // no "Tab Manager" stream.
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                                        0, root.Put()),
              S_OK);
  }
  /// The stream "Tab Manager" holding `values`.
  void WriteRaw(std::initializer_list<std::int32_t> values) {
    com::ComPtr<IStream> stream;
    // STGM_CREATE replaces a stream of the same name, which lets a test overwrite the state it has
    // just saved.
    ASSERT_EQ(root->CreateStream(L"Tab Manager", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Put()),
              S_OK);
    archive::StreamSink sink(stream.Get());
    CArchive out(sink);
    for (std::int32_t value : values) out << value;
    // Closing flushes the archive's buffer into the sink, so it has to happen while the sink and
    // the stream still exist.
    out.Close();
  }

  com::ComPtr<IStorage> root;
};

TEST_F(TabManagerStateTest, VersionTwoRoundTripsAndVersionOneHoldsTheActiveTabOnly) {
  EXPECT_EQ(ReadTabManagerState(root.Get()), std::nullopt) << "no stream";
  // The first value is the version. The version-1 stream below holds just 1 and 2, and the three
  // values it lacks are read as 0.
  const TabManagerState saved{2, 3, 180, 0, 1};
  ASSERT_EQ(WriteTabManagerState(root.Get(), saved), S_OK);
  EXPECT_EQ(ReadTabManagerState(root.Get()), saved);

  WriteRaw({1, 2});  // a version-1 stream as an older program wrote it
  EXPECT_EQ(ReadTabManagerState(root.Get()), (TabManagerState{1, 2, 0, 0, 0}));
}

TEST_F(TabManagerStateTest, AStreamShorterThanItsVersionSaysIsNotRead) {
  // The stream claims version 2 but ends after three values; the reader rejects it whole instead
  // of filling the rest with zeros as it does for version 1.
  WriteRaw({2, 1, 200});
  EXPECT_EQ(ReadTabManagerState(root.Get()), std::nullopt);
}

} // namespace
} // namespace pages
