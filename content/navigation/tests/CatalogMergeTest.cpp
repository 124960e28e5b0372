/*
 * Checks how catalogue updates are merged into flat code lists and into the tree of package
 * groups. Each case parses two small documents, merges the update's root into the catalogue's root
 * and compares both the returned change flag and a compact text form of the result. Entries
 * renders lists and Shape renders trees, so order, nesting and times are all visible in one
 * string. The last test covers updates whose later entries depend on what earlier ones did.
 */
#include "content/navigation/CatalogMerge.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/DomError.h"
#include "content/schema/XPathSelect.h"
#include "content/schema/XmlDocument.h"

#include <gtest/gtest.h>

namespace navigation {
namespace {

using schema::XmlDocument;
using schema::XmlDocumentPtr;

constexpr char kNs[] = "xmlns:Nerb=\"urn:schemas-corvane:nerb\"";

// The root declares the Nerb prefix, so bodies can use it without declaring it themselves.
XmlDocumentPtr Doc(const std::string& body) {
  const std::string text = "<Nerb:Root " + std::string(kNs) + ">" + body + "</Nerb:Root>";
  return XmlDocument::Parse(text, "test.xml");
}

xmlNodePtr Root(const XmlDocumentPtr& doc) { return xmlDocGetRootElement(doc->Get()); }

std::string Attr(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetNoNsProp(node, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "<none>";
  xmlFree(value);
  return text;
}

/// "code@time" for each element child, in order.
std::string Entries(xmlNodePtr list, const char* key) {
  std::string out;
  for (xmlNodePtr c = list->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    if (!out.empty()) out += " ";
    out += Attr(c, key) + "@" + Attr(c, "ModificationTime").substr(0, 10);
  }
  return out;
}

// Fractions of a second are dropped on reading and written as .000. Text without a readable date
// falls back to kEpochTime, which stays distinct from the earlier kZeroDate.
TEST(EntryTimeTest, TextFormsReadAndWritten) {
  const struct {
    const char* text;
    EntryTime expected;
  } cases[] = {
      {"2004-03-05T06:07:08.123", {2004, 3, 5, 6, 7, 8}},
      {"2004-03-05", {2004, 3, 5, 0, 0, 0}},  // missing tail keeps the defaults
      {"", kEpochTime},
      {"garbage", kEpochTime},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseEntryTime(c.text), c.expected) << c.text;
  EXPECT_EQ(FormatEntryTime({2004, 3, 5, 6, 7, 8}), "2004-03-05T06:07:08.000");
  EXPECT_LT(kZeroDate, kEpochTime);
}

// The selected node must carry the very value that was quoted. The third value would match every
// entry if its quotes ended the literal early, so finding nothing shows that it was compared as
// text.
TEST(XPathStepsTest, QuotedLiteralsSelectTextsWithBothQuoteCharacters) {
  const XmlDocumentPtr doc = Doc("<Nerb:Code Name=\"it's &quot;quoted&quot;\"/><Nerb:Code Name=\"plain\"/>");
  for (const std::string value : {"it's \"quoted\"", "plain"}) {
    xmlNodePtr found = schema::SelectSingleNode(Root(doc), "*[@Name=" + QuoteXPathLiteral(value) + "]");
    ASSERT_NE(found, nullptr) << value;
    EXPECT_EQ(Attr(found, "Name"), value);
  }
  // A value that tries to widen the step stays a literal.
  EXPECT_EQ(schema::SelectSingleNode(Root(doc), "*[@Name=" + QuoteXPathLiteral("\" or \"1\"=\"1") + "]"),
            nullptr);
  EXPECT_EQ(MakeAttributeStep(Root(doc), "Missing"), "");
  // An empty step is an error when selected, so callers of MakeAttributeStep have to test for it
  // before building a selection.
  EXPECT_THROW(schema::SelectNodes(Root(doc), ""), schema::DomError);
}

// Entries are matched by Code, and an update entry wins only when its time is strictly newer. A
// replaced entry moves to the end: with a and b in the catalogue, a newer a gives b, a. An update
// entry without a time is stamped with the default passed to the merge, here 2006-02-03.
TEST(CatalogMergeTest, CodeListCases) {
  const struct {
    const char* name;
    const char* catalog;
    const char* update;
    bool changed;
    const char* entries;
  } cases[] = {
      {"equal time left", "<Nerb:C Code=\"a\" ModificationTime=\"2004-01-01T00:00:00.000\"/>",
       "<Nerb:C Code=\"a\" ModificationTime=\"2004-01-01T00:00:00.000\" New=\"1\"/>", false,
       "a@2004-01-01"},
      {"older left", "<Nerb:C Code=\"a\" ModificationTime=\"2004-01-01T00:00:00.000\"/>",
       "<Nerb:C Code=\"a\" ModificationTime=\"2003-01-01T00:00:00.000\"/>", false, "a@2004-01-01"},
      {"newer replaced at the end",
       "<Nerb:C Code=\"a\" ModificationTime=\"2004-01-01T00:00:00.000\"/><Nerb:C Code=\"b\"/>",
       "<Nerb:C Code=\"a\" ModificationTime=\"2005-01-01T00:00:00.000\"/>", true,
       "b@<none> a@2005-01-01"},
      {"new entry takes the default time", "<Nerb:C Code=\"a\"/>", "<Nerb:C Code=\"b\"/>", true,
       "a@<none> b@2006-02-03"},
      {"catalogue entry without time is older", "<Nerb:C Code=\"a\"/>", "<Nerb:C Code=\"a\"/>", true,
       "a@2006-02-03"},
  };
  for (const auto& c : cases) {
    const XmlDocumentPtr catalog = Doc(c.catalog);
    // The line breaks put text nodes around the update's entry, which the merge has to step over.
    const XmlDocumentPtr update = Doc(std::string("\n  ") + c.update + "\n");
    EXPECT_EQ(MergeCodeList(Root(catalog), Root(update), "Code", {2006, 2, 3, 0, 0, 0}), c.changed)
        << c.name;
    EXPECT_EQ(Entries(Root(catalog), "Code"), c.entries) << c.name;
  }
  const XmlDocumentPtr catalog = Doc("");
  const XmlDocumentPtr keyless = Doc("<Nerb:C/>");
  // An update entry that lacks the key attribute cannot be matched, and the merge throws instead
  // of skipping it.
  EXPECT_THROW(MergeCodeList(Root(catalog), Root(keyless), "Code", kEpochTime), schema::DomError);
}

// The Title element is written even for an empty title, while SortingKey is left out when no key
// is given.
std::string Group(const std::string& title, const std::string& inner = "", const std::string& key = "") {
  return "<Nerb:PackageGroupNode><Nerb:Title>" + title + "</Nerb:Title>" +
         (key.empty() ? "" : "<Nerb:SortingKey>" + key + "</Nerb:SortingKey>") + inner +
         "</Nerb:PackageGroupNode>";
}

std::string Package(const std::string& code, const std::string& time = "") {
  return "<Nerb:PackageNode PackageCode=\"" + code + "\"" +
         (time.empty() ? "" : " ModificationTime=\"" + time + "\"") + "/>";
}

/// The tree as text: groups as Title(children), packages as code[@year].
std::string Shape(xmlNodePtr node) {
  // Only four characters of the time are kept, so a package without one shows as @<non. Each
  // package is followed by a space and groups are not: group Pop with p1 from 2004 reads
  // Pop(p1@2004 ).
  std::string out;
  for (xmlNodePtr c = node->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    const std::string name = QualifiedName(c);
    if (name == "Nerb:PackageGroupNode") out += ChildText(c, "Nerb:Title") + "(" + Shape(c) + ")";
    else if (name == "Nerb:PackageNode") out += Attr(c, "PackageCode") + "@" + Attr(c, "ModificationTime").substr(0, 4) + " ";
  }
  return out;
}

// Unlike code lists, a newer package takes the place of the old one, so p1 stays ahead of p2. New
// groups are placed by sorting key and then by title, both compared without regard to case: beta
// with key K lands between Alpha and Gamma with key k. Groups with an empty title are never
// treated as the same group, so two of them stay side by side.
TEST(CatalogMergeTest, PackageTreeCases) {
  const struct {
    const char* name;
    std::string catalog, update, shape;
    // Most rows expect a change, so only the row with an older package overrides this.
    bool changed = true;
  } cases[] = {
      {"package added into a matching group", Group("Pop", Package("p1", "2004")), Group("Pop", Package("p2")),
       "Pop(p1@2004 p2@2006 )"},
      {"newer package replaces in place", Package("p1", "2004") + Package("p2", "2004"),
       Package("p1", "2005"), "p1@2005 p2@2004 "},
      {"older package left", Package("p1", "2004"), Package("p1", "2003"), "p1@2004 ", false},
      {"duplicate groups folded first", Group("Pop", Package("a", "2004")) + Group("Pop", Package("b", "2004")),
       Group("Pop", Package("c")), "Pop(a@2004 b@2004 c@2006 )"},
      {"inserted by sorting key", Group("Zed", "", "1") + Group("Abc", "", "3"), Group("Mid", "", "2"),
       "Zed()Mid()Abc()"},
      {"equal keys placed by title", Group("Alpha", "", "k") + Group("Gamma", "", "k"), Group("beta", "", "K"),
       "Alpha()beta()Gamma()"},
      {"title with both quote characters", Group("Rock 'n' \"Roll\"", Package("a", "2004")),
       Group("Rock 'n' \"Roll\"", Package("b")), "Rock 'n' \"Roll\"(a@2004 b@2006 )"},
      {"group without title never matches", Group(""), Group(""), "()()"},
  };
  for (const auto& c : cases) {
    const XmlDocumentPtr catalog = Doc(c.catalog);
    const XmlDocumentPtr update = Doc(c.update);
    // Packages in the update that carry no time get the year 2006 from this default, which is
    // where p2@2006 comes from.
    EXPECT_EQ(MergePackageTree(Root(catalog), Root(update), {2006, 1, 1, 0, 0, 0}), c.changed) << c.name;
    EXPECT_EQ(Shape(Root(catalog)), c.shape) << c.name;
  }
}

// Equal package times and a single group of each title leave nothing to do, so both functions must
// return false and the tree must keep its shape.
TEST(CatalogMergeTest, UnchangedTreeAndFoldingReportNoChange) {
  const XmlDocumentPtr catalog = Doc(Group("Pop", Package("p1", "2004")));
  const XmlDocumentPtr update = Doc(Group("Pop", Package("p1", "2004")));
  EXPECT_FALSE(MergePackageTree(Root(catalog), Root(update), {2004, 1, 1, 0, 0, 0}));
  EXPECT_FALSE(MergeDuplicateNodes(Root(catalog), "Nerb:PackageGroupNode"));
  EXPECT_EQ(Shape(Root(catalog)), "Pop(p1@2004 )");
}

// Every update entry must be matched against the catalogue as it stands after the entries before
// it, not against its state at the start.
TEST(CatalogMergeTest, LaterEntriesFindWhatEarlierOnesChanged) {
  const EntryTime time{2006, 2, 3, 0, 0, 0};
  const std::string a2004 = "<Nerb:C Code=\"a\" ModificationTime=\"2004-01-01T00:00:00.000\"/>";
  const std::string a2005 = "<Nerb:C Code=\"a\" ModificationTime=\"2005-01-01T00:00:00.000\"/>";
  // In the first row the first newer a replaces the first old one and goes to the end, giving b,
  // old a, new a. The second then finds the remaining old one, giving b and two new ones. In the
  // second row the repeat finds the entry just added, with an equal time, and is left out.
  const struct {
    const char* name;
    std::string catalog, update, entries;
  } lists[] = {
      {"duplicate catalogue keys are matched in document order", a2004 + "<Nerb:C Code=\"b\"/>" + a2004,
       a2005 + a2005, "b@<none> a@2005-01-01 a@2005-01-01"},
      {"an entry the update added is matched by its repeat", a2004, a2005 + a2005, "a@2005-01-01"},
  };
  for (const auto& c : lists) {
    const XmlDocumentPtr catalog = Doc(c.catalog);
    const XmlDocumentPtr update = Doc(c.update);
    EXPECT_TRUE(MergeCodeList(Root(catalog), Root(update), "Code", time)) << c.name;
    EXPECT_EQ(Entries(Root(catalog), "Code"), c.entries) << c.name;
  }

  // In the second row the first Pop group is inserted whole, so its package keeps no time and
  // shows as a@<non. The second Pop group then merges into it, and b, added on its own, gets the
  // default time. In the third row the two catalogue groups are folded first, so p2 is found
  // beside p1 and replaced there.
  const struct {
    const char* name;
    std::string catalog, update, shape;
  } trees[] = {
      {"a replaced package is found again", Package("p1", "2004") + Package("p2", "2004"),
       Package("p1", "2005") + Package("p1", "2007"), "p1@2007 p2@2004 "},
      {"a group the update inserted takes the next group of its title", "",
       Group("Pop", Package("a")) + Group("Pop", Package("b")), "Pop(a@<non b@2006 )"},
      {"packages are found in the group that duplicates were folded into",
       Group("Pop", Package("p1", "2004")) + Group("Pop", Package("p2", "2004")),
       Group("Pop", Package("p2", "2005")), "Pop(p1@2004 p2@2005 )"},
  };
  for (const auto& c : trees) {
    const XmlDocumentPtr catalog = Doc(c.catalog);
    const XmlDocumentPtr update = Doc(c.update);
    EXPECT_TRUE(MergePackageTree(Root(catalog), Root(update), {2006, 1, 1, 0, 0, 0})) << c.name;
    EXPECT_EQ(Shape(Root(catalog)), c.shape) << c.name;
  }
}

} // namespace
} // namespace navigation
