// Telling the content namespace's elements apart by namespace and local name.

#include "content/library/NerbElements.h"
#include "content/schema/XmlDocument.h"

#include <gtest/gtest.h>

namespace library {
namespace {

TEST(NerbElements, AnElementMatchesByItsNamespaceAndWholeLocalName) {
  const schema::XmlDocumentPtr document = schema::XmlDocument::Parse(
      "<r xmlns:Nerb=\"urn:schemas-corvane:nerb\" xmlns:o=\"urn:schemas-corvane:nerbx\">"
      "<Nerb:PageSummary/><o:PageSummary/><PageSummary/><Nerb:Page/>text<Nerb:PageSummaryX/>"
      "<Nerb:PageSummary/></r>",
      "test");
  // The XML has no whitespace between the children, so no stray text nodes arise and the siblings
  // line up one to one with the cases below.
  const xmlNode* child = xmlDocGetRootElement(document->Get())->children;
  struct Case {
    const char* what;
    bool matches;
  };
  const Case cases[] = {
      {"the content namespace, the name", true},
      {"another namespace sharing the name", false},
      {"no namespace", false},
      {"a name the asked one begins with", false},
      {"a text node", false},
      {"a name beginning with the asked one", false},
      {"the content namespace again", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(IsNerbElement(child, "PageSummary"), c.matches);
    child = child->next;
  }
  // Null after the last case shows that the table covered every child.
  EXPECT_EQ(child, nullptr);
  const xmlNode* root = xmlDocGetRootElement(document->Get());
  // The matches are the first and the seventh child.
  EXPECT_EQ(CountNerbChildren(root, "PageSummary", 5), 2u);
  // The fourth child is the only Nerb:Page. The PageSummary before it merely begins with "Page",
  // so a prefix comparison would wrongly stop at the first child.
  EXPECT_EQ(FirstNerbChild(root, "Page"), root->children->next->next->next);
}

} // namespace
} // namespace library
