/*
 * Checks that a catalogue tree can be cut down to the packages a predicate accepts, with groups
 * kept only where an accepted package lies somewhere below them. Each case filters the same parsed
 * catalogue and compares the result as a short text. Since that catalogue serves all cases and is
 * compared again at the end, a filter that edited it in place would fail.
 */
#include "content/navigation/ListedPackagesTree.h"

#include <gtest/gtest.h>

#include <set>

namespace navigation {
namespace {

// p2 lies two groups deep, so keeping it must keep both A and A1 while p1 goes. The last
// PackageNode has no PackageCode, and TitlesAndCodes writes it as "()".
constexpr char kTree[] =
    "<Nerb:PackageTree xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:Title>All</Nerb:Title>"
    "<Nerb:PackageGroupNode><Nerb:Title>A</Nerb:Title><Nerb:PackageNode PackageCode=\"p1\"/>"
    "<Nerb:PackageGroupNode><Nerb:Title>A1</Nerb:Title><Nerb:PackageNode PackageCode=\"p2\"/>"
    "</Nerb:PackageGroupNode></Nerb:PackageGroupNode>"
    "<Nerb:PackageGroupNode><Nerb:Title>B</Nerb:Title><Nerb:PackageNode PackageCode=\"p3\"/>"
    "</Nerb:PackageGroupNode><Nerb:PackageNode/></Nerb:PackageTree>";

/// Titles and codes left, in document order.
std::string TitlesAndCodes(xmlNodePtr node) {
  std::string out;
  for (xmlNodePtr c = node->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    // libxml2 returns a copy that the caller must free, or null when the attribute is absent; the
    // xmlFree at the end of the loop body covers both cases.
    xmlChar* code = xmlGetNoNsProp(c, BAD_CAST "PackageCode");
    if (code) out += std::string(reinterpret_cast<const char*>(code)) + " ";
    else if (std::string(reinterpret_cast<const char*>(c->name)) == "Title") {
      xmlChar* text = xmlNodeGetContent(c);
      out += std::string(reinterpret_cast<const char*>(text)) + " ";
      xmlFree(text);
    } else out += "(" + TitlesAndCodes(c) + ") ";
    xmlFree(code);
  }
  return out;
}

TEST(ListedPackagesTreeTest, KeepsListedPackagesAndTheGroupsThatHoldThem) {
  const schema::XmlDocumentPtr catalog = schema::XmlDocument::Parse(kTree, "tree.xml");
  const struct {
    std::set<std::string> listed;
    const char* shape;
  } cases[] = {
      {{"p2"}, "All (A (A1 p2 ) ) "},
      {{"p1", "p3"}, "All (A p1 ) (B p3 ) "},
      {{}, "All "},  // nothing listed: the root alone
  };
  for (const auto& c : cases) {
    const schema::XmlDocumentPtr tree = ListedPackagesTree(
        xmlDocGetRootElement(catalog->Get()), [&](const std::string& code) { return c.listed.count(code) > 0; });
    EXPECT_EQ(TitlesAndCodes(xmlDocGetRootElement(tree->Get())), c.shape);
  }
  // The catalogue's own tree is untouched.
  EXPECT_EQ(TitlesAndCodes(xmlDocGetRootElement(catalog->Get())), "All (A p1 (A1 p2 ) ) (B p3 ) () ");
}

} // namespace
} // namespace navigation
