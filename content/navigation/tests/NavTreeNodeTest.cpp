/*
 * Checks the nodes of the navigation tree over one parsed document in which pages hang below a
 * package. Nodes are reached from a root through GetChild or FindPackageNode, and each reports its
 * own element's data together with what it inherits from above, such as the package guid. The root
 * is given a lookup between package codes and guids, here a table with one package. Answers arrive
 * through out parameters, with S_FALSE where a node has nothing to give.
 */
#include "content/navigation/CNavTreeNode.h"

#include "content/navigation/BstrText.h"

#include <gtest/gtest.h>

namespace navigation {
namespace {

constexpr char kHitsGuid[] = "{BBBBBBBB-0000-0000-0000-000000000002}";

// Knows the single pair P2 and kHitsGuid; other input gives an empty string, which stands for an
// unknown package.
class CodeTable final : public PackageCodeLookup {
 public:
  std::string GuidFromCode(const std::string& code) override { return code == "P2" ? kHitsGuid : ""; }
  std::string CodeFromGuid(const std::string& guid) override { return guid == kHitsGuid ? "P2" : ""; }
};

// A package tree with a page tree grafted below its package, as the control walks them.
constexpr char kGraftedTree[] =
    "<Nerb:PackageTree xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:Title>All</Nerb:Title>"
    "<Nerb:PackageGroupNode><Nerb:Title>Pop</Nerb:Title>"
    "<Nerb:PackageNode PackageCode=\"P2\"><Nerb:Title>Hits</Nerb:Title>"
    "<Nerb:PageNode FileName=\"p.htm\" GUID=\"{ignored}\"><Nerb:Title>Page</Nerb:Title>"
    "<Nerb:PageNode FileName=\"q.htm#old\"><Nerb:ElementNode ElementCode=\"verse\"/></Nerb:PageNode>"
    "<Nerb:ElementNode ElementCode=\"chorus\"/></Nerb:PageNode>"
    "</Nerb:PackageNode></Nerb:PackageGroupNode>"
    "<Nerb:PackageGroupNode><Nerb:Title>Empty</Nerb:Title></Nerb:PackageGroupNode>"
    "<Nerb:Other/></Nerb:PackageTree>";

// The numbers start at -1, which none of the expected kinds, states or counts uses, so a getter
// that wrote nothing is noticed.
struct View {
  int kind = -1, state = -1, children = -1;
  std::string title, guid, code, url;
};

// The results are not checked, so nodes that lack some of the fields can be viewed too. One
// OwnedBstr serves all the text getters in turn: if a getter without an answer left the earlier
// text in place, the package's code "P2" would turn up as its url, which is expected to be empty.
View Look(INavTreeNode* node) {
  View v;
  node->GetNodeKind(&v.kind);
  node->GetViewState(&v.state);
  node->GetChildCount(&v.children);
  OwnedBstr text;
  node->GetTitle(text.Out());
  v.title = text.Text();
  node->GetPackageGuid(text.Out());
  v.guid = text.Text();
  node->GetPackageCode(text.Out());
  v.code = text.Text();
  node->GetUrl(text.Out());
  v.url = text.Text();
  return v;
}

com::ComPtr<INavTreeNode> Child(INavTreeNode* node, int index) {
  com::ComPtr<INavTreeNode> child;
  EXPECT_EQ(node->GetChild(index, child.Put()), S_OK) << index;
  return child;
}

class NavTreeNodeTest : public ::testing::Test {
 protected:
  // The order of these members matters: m_root's initializer uses both m_doc and m_codes, and
  // members are initialised in the order of declaration.
  schema::XmlDocumentPtr m_doc = schema::XmlDocument::Parse(kGraftedTree, "tree.xml");
  CodeTable m_codes;
  com::ComPtr<INavTreeNode> m_root =
      CNavTreeNode::MakeRoot(m_doc, xmlDocGetRootElement(m_doc->Get()), &m_codes, "", "");
};

TEST_F(NavTreeNodeTest, KindsUrlsAndInheritedFields) {
  const com::ComPtr<INavTreeNode> group = Child(m_root.Get(), 0);
  const com::ComPtr<INavTreeNode> package = Child(group.Get(), 0);
  const com::ComPtr<INavTreeNode> page = Child(package.Get(), 0);
  const com::ComPtr<INavTreeNode> nested = Child(page.Get(), 0);
  // Index 1, because the page's Title is not counted and the nested page takes index 0.
  const com::ComPtr<INavTreeNode> element = Child(page.Get(), 1);
  const com::ComPtr<INavTreeNode> nestedElement = Child(nested.Get(), 0);
  const std::string base = std::string("x-nerb://package.") + kHitsGuid + "/";
  // Titles and unexpected elements are left out of the child counts: the root holds a Title, two
  // groups and Nerb:Other, and reports 2. The guid comes from the package's code, P2, and not from
  // the page's own GUID attribute. An element's url is that of its page with the element code as
  // fragment, and a fragment already there is cut first: q.htm#old and verse give q.htm#verse.
  const struct {
    const char* name;
    INavTreeNode* node;
    int kind, state, children;
    std::string title, guid, url;
  } cases[] = {
      {"root", m_root.Get(), kPackageTreeNode, 3, 2, "All", "", ""},
      {"group", group.Get(), kPackageGroupNode, 3, 1, "Pop", "", ""},
      {"package", package.Get(), kPackageNode, 0, 1, "Hits", kHitsGuid, ""},
      {"page", page.Get(), kPageNode, 3, 2, "Page", kHitsGuid, base + "p.htm"},
      {"element", element.Get(), kElementNode, 3, 0, "", kHitsGuid, base + "p.htm#chorus"},
      {"fragment replaced", nestedElement.Get(), kElementNode, 3, 0, "", kHitsGuid, base + "q.htm#verse"},
  };
  for (const auto& c : cases) {
    const View v = Look(c.node);
    EXPECT_EQ(v.kind, c.kind) << c.name;
    EXPECT_EQ(v.state, c.state) << c.name;
    EXPECT_EQ(v.children, c.children) << c.name;
    EXPECT_EQ(v.title, c.title) << c.name;
    EXPECT_EQ(v.guid, c.guid) << c.name;
    EXPECT_EQ(v.url, c.url) << c.name;
  }
  OwnedBstr code;
  EXPECT_EQ(element->GetElementCode(code.Out()), S_OK);
  EXPECT_EQ(code.Text(), "chorus");
  EXPECT_EQ(page->GetElementCode(code.Out()), S_FALSE);
  // Starts at -1, so the final check shows that the package call wrote 0 and that the page's
  // S_FALSE did not change it to something else.
  int flag = -1;
  EXPECT_EQ(package->GetPackageFlag(&flag), S_OK);
  EXPECT_EQ(page->GetPackageFlag(&flag), S_FALSE);
  EXPECT_EQ(flag, 0);
  com::ComPtr<INavTreeNode> none;
  // The root counts two children, so index 2 is one past the end.
  EXPECT_EQ(m_root->GetChild(2, none.Put()), S_FALSE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(NavTreeNodeTest, UnexpectedElementsHaveKindZeroAndNoChildren) {
  // Nerb:Other is the root's last element. It is wrapped directly through MakeRoot, because
  // GetChild does not reach an element that is left out of the count.
  xmlNodePtr other = xmlLastElementChild(xmlDocGetRootElement(m_doc->Get()));
  const com::ComPtr<INavTreeNode> node = CNavTreeNode::MakeRoot(m_doc, other, &m_codes, "", "");
  int count = -1;
  // S_FALSE leaves the out parameter unwritten, so the count keeps its starting value.
  EXPECT_EQ(node->GetChildCount(&count), S_FALSE);
  EXPECT_EQ(count, -1);
  const View v = Look(node.Get());
  EXPECT_EQ(v.kind, kUnknownNode);
  EXPECT_EQ(v.title, "");
}

// Each call goes down one level: it returns the direct child that is the package or holds it. A
// caller repeats the call on the result until it gets a kPackageNode, here from the root to Pop
// and from Pop to Hits.
TEST_F(NavTreeNodeTest, FindPackageNodeWalksDownToThePackage) {
  OwnedBstr guid(kHitsGuid);
  com::ComPtr<INavTreeNode> group;
  ASSERT_EQ(m_root->FindPackageNode(guid.Get(), group.Put()), S_OK);
  EXPECT_EQ(Look(group.Get()).title, "Pop");
  com::ComPtr<INavTreeNode> package;
  ASSERT_EQ(group->FindPackageNode(guid.Get(), package.Put()), S_OK);
  EXPECT_EQ(Look(package.Get()).kind, kPackageNode);

  const com::ComPtr<INavTreeNode> empty = Child(m_root.Get(), 1);
  com::ComPtr<INavTreeNode> none;
  EXPECT_EQ(empty->FindPackageNode(guid.Get(), none.Put()), S_FALSE);
  EXPECT_EQ(none, nullptr);
  // The code table has no code for this guid, and that must not match a node by accident.
  OwnedBstr unknown("{unknown}");
  EXPECT_EQ(m_root->FindPackageNode(unknown.Get(), none.Put()), S_FALSE);
  // A null out pointer is reported as E_FAIL, even for a guid that would be found.
  EXPECT_EQ(m_root->FindPackageNode(guid.Get(), nullptr), E_FAIL);
}

} // namespace
} // namespace navigation
