// The navigation tree roots over the catalogue's package tree and a package's page tree.
#include "content/navigation/CNavTreeNode.h"
#include "content/navigation/CNavTreeSource.h"
#include "content/navigation/BstrText.h"
#include "content/navigation/tests/BookkeepingFixture.h"

#include <gtest/gtest.h>

namespace navigation {
namespace {

// This package is in both the package list and the catalogue; the one below is in the catalogue
// only.
constexpr char kListedGuid[] = "{AAAAAAAA-1111-1111-1111-111111111111}";
constexpr char kUnlistedGuid[] = "{CCCCCCCC-3333-3333-3333-333333333333}";

constexpr char kPageTreeLayout[] =
    "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PageTree><Nerb:Title>Pages</Nerb:Title>"
    "<Nerb:PageNode FileName=\"p1.xml\"><Nerb:Title>One</Nerb:Title></Nerb:PageNode>"
    "<Nerb:PageNode FileName=\"p2.xml\"/></Nerb:PageTree></Nerb:PackageLayout>";

// Sets up one listed package, P1, with a page tree on disk, and one catalogued but unlisted
// package, P3. The tests turn on that difference: the listed view and GetChildNode must leave P3
// out, while the whole tree shows it.
class NavTreeSourceTest : public testing::BookkeepingFixture {
 protected:
  NavTreeSourceTest() {
    const std::string folder = MakePackage("One", {{"layout.xml", kPageTreeLayout}});
    WritePackageList({{kListedGuid, folder}});
    WriteCatalogNode(PackageNodeXml(kListedGuid, "P1", "First", {{"PC", "layout.xml"}}));
    WriteCatalogNode(PackageNodeXml(kUnlistedGuid, "P3", "Third", {{"PC", "layout.xml"}}));
    // P3 stands in both groups, so filtering by the package list must take one child from Listed
    // and drop the group Other altogether.
    WriteCatalogNode("<Nerb:PackageTree><Nerb:Title>All</Nerb:Title>"
                     "<Nerb:PackageGroupNode><Nerb:Title>Listed</Nerb:Title>"
                     "<Nerb:PackageNode PackageCode=\"P1\"><Nerb:Title>First</Nerb:Title></Nerb:PackageNode>"
                     "<Nerb:PackageNode PackageCode=\"P3\"><Nerb:Title>Third</Nerb:Title></Nerb:PackageNode>"
                     "</Nerb:PackageGroupNode><Nerb:PackageGroupNode><Nerb:Title>Other</Nerb:Title>"
                     "<Nerb:PackageNode PackageCode=\"P3\"/></Nerb:PackageGroupNode></Nerb:PackageTree>");
    m_source.SetPackageAccess(m_access.get());
  }

  static int Count(INavTreeNode* node) {
    int count = -1;
    EXPECT_EQ(node->GetChildCount(&count), S_OK);
    return count;
  }
  static int Kind(INavTreeNode* node) {
    int kind = -1;
    node->GetNodeKind(&kind);
    return kind;
  }
  static com::ComPtr<INavTreeNode> Child(INavTreeNode* node, int index) {
    com::ComPtr<INavTreeNode> child;
    EXPECT_EQ(node->GetChild(index, child.Put()), S_OK);
    return child;
  }

  // Member initializers run before the constructor body, so this object exists before the package
  // list and catalogue nodes are written, and the tests rely on it reading them when asked. It is
  // declared ahead of m_source, which is given a pointer to it and is destroyed first.
  std::unique_ptr<CPackageAccess> m_access = MakeAccess();
  CNavTreeSource m_source;
};

TEST_F(NavTreeSourceTest, RootsOverTheWholeAndTheListedPackageTree) {
  com::ComPtr<INavTreeNode> root;
  ASSERT_EQ(m_source.GetRootNode(0, root.Put()), S_OK);
  EXPECT_EQ(Kind(root.Get()), kPackageTreeNode);
  EXPECT_EQ(Count(root.Get()), 2);
  EXPECT_EQ(Count(Child(root.Get(), 0).Get()), 2);

  // root is reused for the second view, which keeps the group Listed with P1 alone.
  ASSERT_EQ(m_source.GetRootNode(kListedPackagesRoot, root.Put()), S_OK);
  ASSERT_EQ(Count(root.Get()), 1);
  const com::ComPtr<INavTreeNode> group = Child(root.Get(), 0);
  ASSERT_EQ(Count(group.Get()), 1);
  OwnedBstr code;
  EXPECT_EQ(Child(group.Get(), 0)->GetPackageCode(code.Out()), S_OK);
  EXPECT_EQ(code.Text(), "P1");
  // The catalogue's own tree is left whole.
  ASSERT_EQ(m_source.GetRootNode(0, root.Put()), S_OK);
  EXPECT_EQ(Count(root.Get()), 2);

  // Nothing listed: the root alone.
  WritePackageList({});
  // A new access object and source are made after the list is emptied, so that a list m_access has
  // already read cannot answer here.
  std::unique_ptr<CPackageAccess> access = MakeAccess();
  CNavTreeSource source;
  source.SetPackageAccess(access.get());
  ASSERT_EQ(source.GetRootNode(kListedPackagesRoot, root.Put()), S_OK);
  EXPECT_EQ(Kind(root.Get()), kPackageTreeNode);
  EXPECT_EQ(Count(root.Get()), 0);
}

TEST_F(NavTreeSourceTest, ChildNodesOverAPackagesPageTree) {
  com::ComPtr<INavTreeNode> tree;
  // The catalogue names layout.xml for the PC format, and the PageTree element in that file
  // becomes the root returned here.
  ASSERT_EQ(m_source.GetChildNode(kListedGuid, "PC", 5, tree.Put()), S_OK);
  EXPECT_EQ(Kind(tree.Get()), kPageTreeNode);
  ASSERT_EQ(Count(tree.Get()), 2);
  const com::ComPtr<INavTreeNode> page = Child(tree.Get(), 0);
  OwnedBstr text;
  EXPECT_EQ(page->GetUrl(text.Out()), S_OK);
  EXPECT_EQ(text.Text(), std::string("x-nerb://package.") + kListedGuid + "/p1.xml");
  // The page elements carry no code, so P1 has to come from the package the tree was opened for.
  EXPECT_EQ(page->GetPackageCode(text.Out()), S_OK);
  EXPECT_EQ(text.Text(), "P1");

  // tree still holds the page tree from the first call, so the check that follows shows that
  // S_FALSE leaves no old node behind.
  EXPECT_EQ(m_source.GetChildNode(kUnlistedGuid, "PC", 0, tree.Put()), S_FALSE);  // catalogued, not listed
  EXPECT_FALSE(tree);
  EXPECT_EQ(m_source.GetChildNode("{unknown}", "PC", 0, tree.Put()), S_FALSE);
  // A source without an access object answers S_FALSE, unlike CPackageLayoutParser, which answers
  // E_FAIL in that state.
  CNavTreeSource unset;
  EXPECT_EQ(unset.GetRootNode(0, tree.Put()), S_FALSE);
}

} // namespace
} // namespace navigation
