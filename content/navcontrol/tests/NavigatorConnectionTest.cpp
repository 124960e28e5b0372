// The navigator's connection: following the page shown, the Index list and its cache, the
// saved groups and state, and opening keywords.
#include "content/navcontrol/tests/ControlFixture.h"

#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/CGroupComboBox.h"
#include "content/navcontrol/CGroupHeaderButton.h"
#include "content/navcontrol/CContentPage.h"
#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/ModuleShared.h"
#include "platform/qtwindow/WindowHandle.h"
#include "shared/settings/Settings.h"

#include <QCoreApplication>
#include <QTest>

namespace navcontrol::testing {
namespace {

// Each test fills the fake library and manager, brings up a whole control with Connect() or
// Make(), acts on it, and compares the tree's outline and selection, the navigator's state or the
// log of requests. The fakes are filled first because the control reads them as it connects. State
// passes from one control to the next through the settings section, which WriteState() fills by
// hand and the control fills when it is destroyed. TakeLog() hands over the log and empties it, so
// a call just before an action drops earlier entries.
const QString kGuid = QStringLiteral("CCCCCCCC-0000-0000-0000-000000000003");
const QString kOther = QStringLiteral("DDDDDDDD-0000-0000-0000-000000000004");

QString PageUrl(const QString& guid, const QString& file) {
  return QStringLiteral("x-nerb://package.%1/%2").arg(guid, file);
}

// Seeds the saved state, so it has to run before Connect(). Every value is text: grouping counts
// only when it reads exactly "TRUE", and the tests that want a classification back pair it with
// the index "-2".
void WriteState(const wchar_t* tab, const wchar_t* group, const wchar_t* grouping, const wchar_t* index) {
  settings::WriteSetting(kStateSection, L"CurrentTab", tab);
  settings::WriteSetting(kStateSection, L"CurrentGroup", group);
  settings::WriteSetting(kStateSection, L"Grouping", grouping);
  settings::WriteSetting(kStateSection, L"Index", index);
}

class Connection : public ControlFixture {
 protected:
  /// Songs > Song (three pages, the second with an anchor) and Other.
  void SetSongs() {
    m_library->held = {kGuid, kOther};
    // The page tree has no title of its own, so its pages appear directly under the package. It
    // holds several pages because a package with a single child would give way to that child.
    m_manager->pageTrees[kGuid] = Node(7, "", {Page("Title", kGuid, "title.xml"), Page("Verse", kGuid, "verse.xml"),
                                               Page("Chorus", kGuid, "chorus.xml")});
    SetCatalog({Node(4, "Songs", {Package("Song", kGuid), Package("Other", kOther)}), Node(4, "Books")});
  }
  // Without a current item this gives an empty text, so a lost selection shows up as a failed
  // comparison and not as a null access.
  QString Selected() const { return Tree()->currentItem() ? Tree()->currentItem()->text(0) : QString(); }
};

TEST_F(Connection, TheTreeFollowsThePageShownButNotThePageItOpenedItself) {
  SetSongs();
  // Set before Connect(), since no navigation event follows: the control has to ask for the page
  // shown by itself.
  m_manager->location = PageUrl(kGuid, "verse.xml");
  Connect();
  EXPECT_EQ(Selected(), "Verse") << "the page shown at connection is selected";

  // Making an item current opens nothing; the Return key sends the open request, which the fake
  // only logs. The test then plays the browser's part with NavigateTo().
  Tree()->setCurrentItem(ItemAt(Tree(), {"Songs", "Song", "Title"}));
  QTest::keyClick(Tree(), Qt::Key_Return);
  ASSERT_EQ(TakeLog().last(), "command 256 " + PageUrl(kGuid, "title.xml"));
  // The address differs on purpose from the one the tree asked for. Had the tree followed this
  // navigation, the selection would read "Chorus"; it stays at "Title" because the first
  // navigation after the tree's own request is passed over.
  EXPECT_EQ(m_manager->NavigateTo(PageUrl(kGuid, "chorus.xml")), S_OK);
  EXPECT_EQ(Selected(), "Title") << "the navigation the tree started leaves the selection";

  // The pass covers one navigation only, so the same page now moves the selection. The part from
  // "#" on does not hinder the match: "chorus.xml#refrain" finds the item for "chorus.xml".
  EXPECT_EQ(m_manager->NavigateTo(PageUrl(kGuid, "chorus.xml#refrain")), S_OK);
  EXPECT_EQ(Selected(), "Chorus") << "a link in the page moves the selection";

  EXPECT_EQ(m_manager->NavigateTo("x-nerblib://navigator/PlayerDefault.html"), E_FAIL)
      << "a page of no package has no package GUID";
  EXPECT_EQ(Selected(), "Chorus");
}

TEST_F(Connection, ContentChangesRebuildAtTheNextGroupRefreshKeepingTheSelection) {
  SetSongs();
  m_manager->location = PageUrl(kGuid, "verse.xml");
  Connect();
  // The event alone need not rebuild the tree. The page is added after it and before
  // RefreshGroups(), so "Coda" in the outline proves that the pages were read again at the
  // refresh.
  EXPECT_EQ(m_manager->Fire(kNavEventContentChanged), S_OK);
  m_manager->pageTrees[kGuid]->children.push_back(Page("Coda", kGuid, "coda.xml"));
  m_control->Navigator().RefreshGroups();
  EXPECT_EQ(Selected(), "Verse");
  // Image 24 is the open form of a package. The rebuilt package is expanded again because the
  // selected page lies inside it.
  EXPECT_EQ(Outline(ItemAt(Tree(), {"Songs", "Song"})), "Song(24)[Title(1) Verse(1) Chorus(1) Coda(1)]");
}

TEST_F(Connection, TheIndexListIsFilledOnceByTwoUpdatesAndRefilledFromTheCache) {
  m_library->keywords = {"waltz", "Blues", "anthem"};
  Make();
  auto* list = m_control->Tabs()->IndexList();
  const sys::HWND window = qtwindow::HandleOf(m_control.get());
  // The window registers with the library for change notices as it is created. The handle is taken
  // here because the control is gone by the end of the test, when the registration must be gone
  // too.
  EXPECT_EQ(m_library->notifyees, std::vector<sys::HWND>{window});
  QCoreApplication::processEvents();  // the 0x3400 posted at creation
  // PostMessage only queues the message; it is processEvents() that delivers it. This second
  // update must neither double the entries nor read the library's keyword list again.
  sys::PostMessage(window, kIndexChangedMessage, 0, 0);
  QCoreApplication::processEvents();
  // The order ignores case: "Blues" stands between "anthem" and "waltz", where a plain comparison
  // would put the capital first.
  EXPECT_EQ(ListTexts(list), QStringList({"anthem", "Blues", "waltz"}));
  EXPECT_EQ(m_library->keywordListReads, 1);

  m_library->keywords.push_back("zydeco");
  sys::PostMessage(window, kIndexChangedMessage, 0, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(ListTexts(list), QStringList({"anthem", "Blues", "waltz", "zydeco"}));
  EXPECT_EQ(ModuleKeywordCache().count, 4);
  m_control.reset();
  EXPECT_TRUE(m_library->notifyees.empty());
}

TEST_F(Connection, ASavedClassificationTheLibraryNoLongerKnowsFallsBackToAllContents) {
  // "Mood" is missing from the groups set next, which is what triggers the fallback. Tab, grouping
  // and index are otherwise a valid saved classification.
  WriteState(L"0", L"Mood", L"TRUE", L"-2");
  m_library->groups = {"All Contents", "Installed Only", "Key"};
  m_library->classificationCode = "Key";
  SetSongs();
  Connect();
  EXPECT_EQ(m_control->Navigator().State().groupName, "All Contents");
  EXPECT_EQ(m_control->Navigator().State().groupIndex, kGroupAllContents);
  EXPECT_FALSE(m_control->Navigator().IsClassificationView());
  EXPECT_EQ(Tree()->topLevelItem(0)->text(0), "Tunelark World");
  EXPECT_EQ(m_control->Tabs()->ContentPage()->GroupHeader()->Text(), "All Contents");
  // The unknown name must be rejected before the library is asked to activate it.
  EXPECT_TRUE(m_library->activated.isEmpty());
}

TEST_F(Connection, ASavedClassificationIsShownAgain) {
  WriteState(L"2", L"Key", L"TRUE", L"-2");
  m_library->groups = {"All Contents", "Installed Only", "Key"};
  m_library->classificationCode = "Key";
  // The keyword is stored as "d" and shown as "D", since the tree puts keywords in title case.
  m_library->classification = {{"d", {}}};
  m_manager->location = PageUrl(kGuid, "verse.xml");
  Connect();
  EXPECT_TRUE(m_control->Navigator().IsClassificationView());
  EXPECT_EQ(Outline(Tree()), "Key(30)[D(30)]");
  EXPECT_EQ(m_control->Tabs()->GroupCombo()->currentText(), "Key");
  EXPECT_EQ(m_control->Tabs()->CurrentPage(), 2) << "the saved tab is shown";
}

TEST_F(Connection, TheStateIsSavedWhenTheControlGoesAndReadBack) {
  SetSongs();
  m_library->groups = {"All Contents", "Installed Only", "Key"};
  m_library->classificationCode = "Key";
  Connect();
  m_control->Navigator().SelectGroup(kGroupClassification, "Key");
  m_control->Tabs()->ShowPage(1);
  // Destroying the control is what writes the state, so the settings can be read only after this.
  m_control.reset();
  const PathpaneState saved = PathpaneState::ReadSettings();
  EXPECT_EQ(saved.currentTab, 1);
  EXPECT_EQ(saved.groupName, "Key");
  EXPECT_TRUE(saved.grouping);
  EXPECT_EQ(saved.groupIndex, kGroupClassification);

  // A second control starts from those settings. "Key" must still be among the library's groups
  // here, or the classification would fall back to all contents.
  Connect();
  EXPECT_TRUE(m_control->Navigator().IsClassificationView());
  EXPECT_EQ(m_control->Navigator().SaveProperties(), saved.ToValues());
}

TEST_F(Connection, LoadedPropertiesApplyTheirClassificationAndTab) {
  m_library->groups = {"All Contents", "Installed Only", "Key", "Style"};
  m_library->classificationCode = "Style";
  m_library->classification = {{"swing", {}}};
  SetSongs();
  Connect();
  // Applied to a control that is already connected: the classification, header text and tab all
  // have to change at once, and the library has to be told which classification is active.
  m_control->Navigator().LoadProperties(
      {{"CurrentTab", "1"}, {"CurrentGroup", "Style"}, {"Grouping", "TRUE"}, {"Index", "-2"}});
  EXPECT_TRUE(m_control->Navigator().IsClassificationView());
  EXPECT_EQ(Outline(Tree()), "Style(30)[Swing(30)]");
  EXPECT_EQ(m_control->Tabs()->ContentPage()->GroupHeader()->Text(), "Style");
  EXPECT_EQ(m_control->Tabs()->CurrentPage(), 1);
  EXPECT_EQ(m_library->activated.last(), "Style");

  // "Gone" is in none of the groups, so the view leaves "Style", which was showing until now, and
  // returns to all contents.
  m_control->Navigator().LoadProperties({{"CurrentGroup", "Gone"}, {"Grouping", "TRUE"}, {"Index", "-2"}});
  EXPECT_FALSE(m_control->Navigator().IsClassificationView()) << "an unknown classification falls back";
  EXPECT_EQ(m_control->Navigator().State().groupName, "All Contents");
}

TEST_F(Connection, StateValuesTakeTheirDefaultsWhenMissingOrEmpty) {
  struct Case {
    StateValues values;
    int tab;
    const char* group;
    bool grouping;
    int index;
  };
  // An empty text counts as a missing value. The last case shows that grouping is compared with
  // regard to case: "true" gives false.
  const Case cases[] = {
      {{}, 0, "All Contents", false, -1},
      {{{"CurrentTab", ""}, {"CurrentGroup", ""}, {"Grouping", ""}, {"Index", ""}}, 0, "All Contents", false, -1},
      {{{"CurrentTab", "2"}, {"CurrentGroup", "Key"}, {"Grouping", "TRUE"}, {"Index", "-2"}}, 2, "Key", true, -2},
      {{{"Grouping", "true"}}, 0, "All Contents", false, -1},
  };
  for (const Case& c : cases) {
    const PathpaneState state = PathpaneState::FromValues(c.values);
    EXPECT_EQ(state.currentTab, c.tab);
    EXPECT_EQ(state.groupName, c.group);
    EXPECT_EQ(state.grouping, c.grouping);
    EXPECT_EQ(state.groupIndex, c.index);
  }
}

TEST_F(Connection, SelectGroupWithAnEmptyClassificationNameChangesNothing) {
  SetSongs();
  Connect();
  // Kept for comparison, because an empty name must leave the tree as it was and not merely avoid
  // the classification view.
  const std::string before = Outline(Tree());
  m_control->Navigator().SelectGroup(kGroupClassification, "");
  EXPECT_FALSE(m_control->Navigator().IsClassificationView());
  EXPECT_EQ(Outline(Tree()), before);
  EXPECT_TRUE(m_library->activated.isEmpty());
}

TEST_F(Connection, AnIndexKeywordOpensItsPackageOrLetsTheUserChoose) {
  struct Case {
    const char* name;
    std::vector<com::ComPtr<ILibraryPackage>> matches;
    int choices;
    QStringList log;
  };
  const QString first = PageUrl(kGuid, "title.xml");
  // Tells the fake manager which page follows the title page. A match on "title.xml" is therefore
  // expected to open "verse.xml".
  m_manager->nextPages[first] = PageUrl(kGuid, "verse.xml");
  // A match with an empty URL stands for a package that is not installed, and leads to a download
  // request with its GUID. With no match there is neither a question nor a request.
  const Case cases[] = {
      {"one song: the page after its title", {ResultPackage(kGuid, "Song", first)}, 0,
       {"command 256 " + PageUrl(kGuid, "verse.xml")}},
      {"one uninstalled: its download", {ResultPackage(kOther, "Far", "")}, 0, {"download " + kOther}},
      {"two: the user's choice, the first of the sorted list",
       {ResultPackage(kOther, "Zulu", PageUrl(kOther, "a.xml")), ResultPackage(kGuid, "Alpha", first)}, 1,
       {"command 256 " + PageUrl(kGuid, "verse.xml")}},
      {"none", {}, 0, {}},
  };
  Connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_library->matches = c.matches;
    // One control serves all cases, so the counter and the log are cleared before each keyword.
    m_choices = 0;
    TakeLog();
    m_control->Navigator().OpenKeyword("Rock'n'Roll");
    EXPECT_EQ(m_choices, c.choices);
    if (c.choices) {
      // The titles are offered in the library's order, Zulu first, yet the choice falls on Alpha,
      // because the list that the user picks from is sorted.
      EXPECT_EQ(m_offered, QStringList({"Zulu", "Alpha"}));
    }
    EXPECT_EQ(TakeLog(), c.log);
    // The keyword is split at the apostrophes but keeps its capitals, unlike a text typed on the
    // Search page, which is put in lower case.
    EXPECT_EQ(m_library->queries.last(), "Rock|n|Roll");
  }
}

} // namespace
} // namespace navcontrol::testing
