// The content tree over fake trees: pass-through nodes, images, lazy expansion, the open
// request, child order and the classification view.
#include "content/navcontrol/tests/ControlFixture.h"

#include "content/navcontrol/CPaneTabCtrl.h"

#include <QTest>

namespace navcontrol::testing {
namespace {

// Builds content trees from fake nodes and compares them, as text, with the tree shown. An outline
// writes each item as title, image number in parentheses and children in brackets, where DUMMY is
// the placeholder of an item not yet expanded. The image number is the node's kind plus 8 for each
// variant step, or plus 24 for the open form: a package group is 4 closed and 28 open, and a
// package missing from the library is 16. Nodes are set up before Connect(), and the request log
// tells looking something up from opening it.
const QString kGuidA = QStringLiteral("AAAAAAAA-0000-0000-0000-000000000001");
const QString kGuidB = QStringLiteral("BBBBBBBB-0000-0000-0000-000000000002");

using ContentTree = ControlFixture;

TEST_F(ContentTree, NodesThatGiveWayShowTheirChildrenInTheirPlace) {
  struct Case {
    const char* name;
    std::function<std::vector<com::ComPtr<FakeNode>>()> children;
    std::string outline;
  };
  // A package tree, a page tree and a package give way when they have a single child, and a node
  // without title gives way to all its children. A package group does not: "Songs" stays although
  // it holds one package.
  const Case cases[] = {
      {"a package group with one package",
       [] { return std::vector{Node(4, "Songs", {Package("My Song", kGuidA)})}; },
       "Tunelark World(6)[Songs(4)[DUMMY]]"},
      {"a package with one child",
       [] {
         auto package = Package("Solo", kGuidA);
         package->children = {Page("Only", kGuidA, "only.xml")};
         return std::vector{package};
       },
       "Tunelark World(6)[Only(1)]"},
      {"a package tree with one child",
       [] { return std::vector{Node(6, "Shelf", {Node(4, "Inner", {Package("P", kGuidA), Package("Q", kGuidB)})})}; },
       "Tunelark World(6)[Inner(4)[DUMMY]]"},
      {"a page tree with one child", [] { return std::vector{Node(7, "Pages", {Page("Intro", kGuidA, "i.xml")})}; },
       "Tunelark World(6)[Intro(1)]"},
      {"a node without title",
       [] { return std::vector{Node(4, "", {Package("First", kGuidA), Package("Second", kGuidB)})}; },
       "Tunelark World(6)[First(0)[DUMMY] Second(16)]"},
  };
  // Only the first GUID is held, so in the last case "Second" gets image 0 + 16 = 16 and no
  // placeholder, while "First" has image 0 and can be expanded.
  m_library->held = {kGuidA};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCatalog(c.children());
    Connect();
    EXPECT_EQ(Outline(Tree()), c.outline);
  }
}

TEST_F(ContentTree, APassedThroughPackageTreeExpandsIntoItsParent) {
  // "Jazz" is a package tree with one child, so it has to vanish when "Songs" is filled, not only
  // when the root is built.
  auto songs = Node(4, "Songs", {Node(6, "Jazz", {Package("My Song", kGuidA)}), Package("Other", kGuidB)});
  SetCatalog({songs});
  m_library->held = {kGuidA, kGuidB};
  Connect();
  QTreeWidgetItem* group = ItemAt(Tree(), {"Songs"});
  ASSERT_NE(group, nullptr);
  // Expanding swaps the placeholder for the real children, and the group's image goes from 4 to 4
  // + 24 = 28. The packages inside remain closed, each with its own placeholder.
  group->setExpanded(true);
  EXPECT_EQ(Outline(group), "Songs(28)[My Song(0)[DUMMY] Other(0)[DUMMY]]");
  group->setExpanded(false);
  // The nine characters "Songs(4)[" cover the title and the closed image only; what the collapsed
  // item still holds is left open.
  EXPECT_EQ(Outline(group).substr(0, 9), "Songs(4)[");
}

TEST_F(ContentTree, InstalledOnlyDropsThePackagesTheLibraryLacks) {
  // The manager's installed tree lists both packages, but the library holds one. The view must
  // check each package against the library and not trust the manager's tree.
  m_manager->installedRoot = Node(6, "Installed", {Package("Kept", kGuidA), Package("Gone", kGuidB)});
  m_library->held = {kGuidA};
  Connect();
  m_control->Navigator().SelectGroup(kGroupInstalledOnly, "Installed Only");
  EXPECT_TRUE(m_control->Navigator().IsInstalledOnly());
  EXPECT_EQ(Outline(Tree()), "Tunelark World(6)[Kept(0)[DUMMY]]");
}

TEST_F(ContentTree, ImagesFollowKindViewFlagsAndExpansion) {
  struct Case {
    int kind;
    int viewFlags;
    int collapsed;
    int expanded;
  };
  // The closed image is kind + 8 x variant: 4 + 8 = 12 for variant 1, 5 + 16 = 21 for variant 2.
  // Only variant 0 has an open form, kind + 24, so the other two rows expect the same number
  // twice.
  const Case cases[] = {
      {4, 0, 4, 28},   // package group, no view information: variant 0, opens
      {5, 0, 21, 21},  // page group without view information: variant 2 keeps its image
      {4, 1, 12, 12},  // without a view: variant 1
      {5, 3, 5, 29},   // both flag bits: variant 0, opens
      {9, 3, 1, 25},   // a kind above 7 counts as a page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " flags " << c.viewFlags);
    // The node has two children so that it can be expanded and does not give way to a single
    // child.
    auto node = Node(c.kind, "Item", {Node(4, "Child"), Node(4, "Other")}, c.viewFlags);
    node->url = QStringLiteral("x-nerb://package.%1/a.xml").arg(kGuidA);
    SetCatalog({node});
    Connect();
    QTreeWidgetItem* item = ItemAt(Tree(), {"Item"});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->data(0, kImageRole).toInt(), c.collapsed);
    item->setExpanded(true);
    EXPECT_EQ(item->data(0, kImageRole).toInt(), c.expanded);
    item->setExpanded(false);
    // Collapsing has to bring the first image back, so the open form must not be kept as the
    // item's base image.
    EXPECT_EQ(item->data(0, kImageRole).toInt(), c.collapsed);
  }
}

TEST_F(ContentTree, EnterOnAnUninstalledPackageWithoutPagesAsksForItsDownload) {
  SetCatalog({Package("Wanted", kGuidA)});
  Connect();
  QTreeWidgetItem* item = ItemAt(Tree(), {"Wanted"});
  ASSERT_NE(item, nullptr);
  Tree()->setCurrentItem(item);
  // Drops whatever connecting and selecting have logged, so that only the requests made by the key
  // press are compared.
  TakeLog();
  QTest::keyClick(Tree(), Qt::Key_Return);
  // The order matters: the package's pages are looked for first, and the download is requested
  // only because none were found.
  EXPECT_EQ(TakeLog(), QStringList({"media " + kGuidA, "page tree " + kGuidA + " PC", "download " + kGuidA}));
}

TEST_F(ContentTree, EnterOnAnInstalledPackageOpensItsFirstPageAfterTheTitleUnlessABook) {
  for (bool book : {false, true}) {
    SCOPED_TRACE(book ? "a book" : "a song");
    // Being a book is the only difference between the two runs. A song skips its title page and
    // opens "verse.xml"; a book opens its very first page, "title.xml".
    m_library->books = book ? QSet<QString>{kGuidA} : QSet<QString>{};
    m_library->held = {kGuidA};
    m_manager->pageTrees[kGuidA] =
        Node(7, "", {Page("Title", kGuidA, "title.xml"), Page("Verse", kGuidA, "verse.xml")});
    SetCatalog({Package("Song", kGuidA), Package("Other", kGuidB)});
    Connect();
    Tree()->setCurrentItem(ItemAt(Tree(), {"Song"}));
    TakeLog();
    QTest::keyClick(Tree(), Qt::Key_Return);
    const QString page = book ? "title.xml" : "verse.xml";
    EXPECT_EQ(TakeLog(), QStringList({"media " + kGuidA, "page tree " + kGuidA + " PC",
                                      "command 256 x-nerb://package." + kGuidA + "/" + page}));
  }
}

TEST_F(ContentTree, ExpandingSelectsTheItemAndOpensNothing) {
  m_library->held = {kGuidA};
  m_manager->pageTrees[kGuidA] = Node(7, "", {Page("One", kGuidA, "1.xml"), Page("Two", kGuidA, "2.xml")});
  SetCatalog({Package("Song", kGuidA), Package("Other", kGuidB)});
  Connect();
  QTreeWidgetItem* item = ItemAt(Tree(), {"Song"});
  TakeLog();
  // The pages are read only now, at the first expansion. The item also becomes the current one,
  // yet the log must hold the two lookups and no open command.
  item->setExpanded(true);
  EXPECT_EQ(Tree()->currentItem(), item);
  EXPECT_EQ(Outline(item), "Song(24)[One(1) Two(1)]");
  EXPECT_EQ(TakeLog(), QStringList({"media " + kGuidA, "page tree " + kGuidA + " PC"}));
}

TEST_F(ContentTree, ExpandedChildrenFollowTheirSortTextAndEqualKeysKeepTheirOrder) {
  struct Case {
    const char* name;
    std::vector<const char*> codes;  // sort texts of pages p0, p1, ... in index order
    std::string order;
  };
  // An empty sort text comes before any other, so "B", "A", "" gives p2 p1 p0. Where all keys are
  // equal the index order must survive, which takes a stable sort.
  const Case cases[] = {
      {"all the package's code", {"PKG", "PKG", "PKG"}, "p0 p1 p2"},
      {"codes and empty texts", {"B", "A", ""}, "p2 p1 p0"},
      {"no sort texts", {"", "", ""}, "p0 p1 p2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<com::ComPtr<FakeNode>> pages;
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      // Each title carries the page's index, so the joined titles show directly how the pages were
      // reordered.
      pages.push_back(Page(QStringLiteral("p%1").arg(i), kGuidA, QStringLiteral("%1.xml").arg(i)));
      pages.back()->code = c.codes[i];
    }
    SetCatalog({Node(5, "Group", std::move(pages)), Node(5, "Second")});
    Connect();
    QTreeWidgetItem* group = ItemAt(Tree(), {"Group"});
    group->setExpanded(true);
    QStringList order;
    for (int i = 0; i < group->childCount(); ++i) order.push_back(group->child(i)->text(0));
    EXPECT_EQ(order.join(' ').toStdString(), c.order);
  }
}

TEST_F(ContentTree, AKeyClassificationSortsBySemitoneOthersByText) {
  const QString url = "x-nerb://package." + kGuidA + "/page.xml";
  const QString otherUrl = "x-nerb://package." + kGuidB + "/page.xml";
  struct Case {
    const char* code;
    std::vector<FakeKeyword> keywords;
    std::string outline;
  };
  // "Key" orders by semitone: C 0, C# 1, Eb 3, B 11, Cb 12, where sorting by text would put B
  // first. The two "eb" entries become one item. "Style" sorts keywords and packages by text, and
  // drops the entry whose URL names no package.
  const Case cases[] = {
      {"Key",
       {{"b", {}}, {"cb", {}}, {"C#", {}}, {"c", {}}, {"eb", {}}, {"eb", {}}},
       "Key(30)[C(30) C#(30) Eb(30) B(30) Cb(30)]"},
      {"Style",
       {{"rock and roll", {{url, "Zed"}, {otherUrl, "Abba"}, {"x-nerb://home", "No package"}}}, {"blues", {}}},
       "Style(30)[Blues(30) Rock and Roll(30)[Abba(17) Zed(1)]]"},
  };
  // Only the first package is installed, so "Zed" has the page image 1 and "Abba" 1 + 16 = 17.
  m_library->installed = {kGuidA};
  m_library->groups = {"All Contents", "Installed Only", "Key", "Style"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    m_library->classificationCode = c.code;
    m_library->classification = c.keywords;
    Connect();
    m_control->Navigator().SelectGroup(kGroupClassification, c.code);
    EXPECT_TRUE(m_control->Navigator().IsClassificationView());
    EXPECT_EQ(Outline(Tree()), c.outline);
  }
}

TEST_F(ContentTree, OpeningAClassificationPackageNavigatesToItsUrl) {
  const QString url = "x-nerb://package." + kGuidA + "/page.xml";
  m_library->classificationCode = "Style";
  m_library->classification = {{"jazz", {{url, "Blue"}}}};
  Connect();
  m_control->Navigator().SelectGroup(kGroupClassification, "Style");
  Tree()->setCurrentItem(ItemAt(Tree(), {"Jazz", "Blue"}));
  TakeLog();
  QTest::keyClick(Tree(), Qt::Key_Return);
  // The entry carries its complete URL, so opening it sends that unchanged, without first asking
  // for the package's media or page tree.
  EXPECT_EQ(TakeLog(), QStringList({"command 256 " + url}));
}

TEST_F(ContentTree, ATitleThatCannotBeReadEndsTheBuildWithWhatWasInserted) {
  auto broken = Node(4, "Broken");
  // Reading this node's title fails. The failure stops the whole level: "Before" is kept, while
  // "Broken" and the "After" behind it never appear.
  broken->failTitle = true;
  SetCatalog({Node(4, "Before"), broken, Node(4, "After")});
  Connect();
  EXPECT_EQ(Outline(Tree()), "Tunelark World(6)[Before(4)]");
}

} // namespace
} // namespace navcontrol::testing
