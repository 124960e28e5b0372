/*
 * Tests the wrapper that the schema classes use to read and change libxml2 nodes. A new node
 * starts in the fragment of a shared document under a temporary name, and appending it moves its
 * content into a new element of the parent. Children are addressed by kind, namespace, name and an
 * index among the matches. Wrappers share ownership of the tree, so several tests drop documents
 * and other wrappers first and then use what is left. Errors are checked by their exact message or
 * code.
 */
#include "content/schema/CSchemaNode.h"

#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/schema/SchemaMessages.h"
#include "content/schema/tests/TestDocuments.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace schema {
namespace {

using testing::InNerb;
using testing::kNs;
using testing::Parse;

std::string NameOf(const CSchemaNode& node) {
  return reinterpret_cast<const char*>(node.GetNode()->name);
}

// Gives the message of a CNodeException, or nothing if the call succeeds. An empty optional equals
// no text, so a call that wrongly succeeds fails the comparison in the caller. Exceptions of other
// types pass through and fail the test.
std::optional<std::string> ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CNodeException& error) {
    EXPECT_EQ(error.GetCode(), 0);
    return error.GetMessage();
  }
  return std::nullopt;
}

TEST(CSchemaNode, UnplacedNodesAreNumberedAcrossSharedDocumentLifetimes) {
  int first = 0;
  {
    CSchemaNode a;
    CSchemaNode b;
    // Cuts off "tmp" to get the number, so tmp4 gives 4, and then b must be tmp5 and c tmp6. Only
    // differences are checked, because earlier tests in the same process may have used up numbers.
    first = std::stoi(NameOf(a).substr(3));
    EXPECT_EQ(NameOf(a).substr(0, 3), "tmp");
    EXPECT_EQ(NameOf(b), "tmp" + std::to_string(first + 1));
    EXPECT_EQ(a.GetNode()->parent->type, XML_DOCUMENT_FRAG_NODE);
  }
  // Every wrapper is gone, so the shared document was freed; the counter carries on.
  CSchemaNode c;
  // Starting again at the first number would show that the counter belongs to the document and not
  // to the process.
  EXPECT_EQ(NameOf(c), "tmp" + std::to_string(first + 2));
}

TEST(CSchemaNode, MatchesOnlyElementsOfTheNamespaceAndName) {
  auto doc = Parse(InNerb("Root",
                          "<Item/>text<!-- note --><Other/><x:Item xmlns:x='urn:other'/>"
                          "<Item xmlns=''/><Item/>"));
  CSchemaNode root(doc);
  // The first and the last child match. The text, the comment and the other name are passed over,
  // and two more elements named Item differ in their namespace, one having none at all.
  EXPECT_EQ(root.ChildCount(kElementChild, kNs, "Item"), 2);
  EXPECT_EQ(root.ChildCount(kElementChild, "", "Item"), 1);
  EXPECT_EQ(root.ChildCount(kElementChild, "urn:other", "Item"), 1);
  // The index counts matches and not children: index 1 is the seventh child of the root.
  xmlNodePtr second = root.GetChildAt(kElementChild, kNs, "Item", 1);
  EXPECT_EQ(second->next, nullptr) << "the second match is the last child";
}

TEST(CSchemaNode, BadAccessesThrowTheRuntimeMessages) {
  auto doc = Parse(InNerb("Root", "<Item/><Item/>", " Code='7'"));
  CSchemaNode root(doc);
  // The wrapper is the sole owner of this document, so the temporary pointer may go.
  CSchemaNode empty(Parse(InNerb("Root", "")));
  // The message depends on the kind of child and on the call. Reading or removing an element past
  // the end is out of range if the name occurs and not found if it does not, whereas replacing
  // reports not found in both cases. An attribute that exists accepts only index zero for reading
  // and replacing. These texts are compared exactly, so a change of wording breaks the test.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"index past two children", [&] { root.GetChildAt(kElementChild, kNs, "Item", 2); },
       "Index out of range"},
      {"no child of the name", [&] { root.GetChildAt(kElementChild, kNs, "Missing", 0); }, "Not found"},
      {"attribute index 1", [&] { root.GetChildAt(kAttributeChild, "", "Code", 1); },
       "Index must be zero"},
      {"absent attribute", [&] { root.GetChildAt(kAttributeChild, "", "Other", 0); },
       "Index out of range"},
      {"remove past the end", [&] { root.RemoveChildAt(kElementChild, kNs, "Item", 5); },
       "Index out of range"},
      {"remove from none", [&] { empty.RemoveChildAt(kElementChild, kNs, "Item", 0); }, "Not found"},
      {"replace past the end", [&] { root.ReplaceValueAt(kElementChild, kNs, "Item", 2, "x"); },
       "Not found"},
      {"replace absent attribute", [&] { root.ReplaceValueAt(kAttributeChild, "", "No", 0, "x"); },
       "Not found"},
      {"replace attribute index 1", [&] { root.ReplaceValueAt(kAttributeChild, "", "Code", 1, "x"); },
       "Index must be zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf(c.call), c.message);
  }
  EXPECT_EQ(root.ChildCount(kElementChild, kNs, "Item"), 2) << "failed calls change nothing";
}

TEST(CSchemaNode, RemovingAnAbsentAttributeIsNoError) {
  CSchemaNode root(Parse(InNerb("Root", "", " Code='7'")));
  // Removing an attribute ignores the index, unlike reading it: index 3 on an absent one gives
  // null without an error, and index 9 still removes Code.
  EXPECT_EQ(root.RemoveChildAt(kAttributeChild, "", "Absent", 3), nullptr);
  EXPECT_EQ(root.ChildCount(kAttributeChild, "", "Code"), 1);
  EXPECT_NE(root.RemoveChildAt(kAttributeChild, "", "Code", 9), nullptr);
  EXPECT_EQ(root.ChildCount(kAttributeChild, "", "Code"), 0);
}

// A repeated element name adds another child, while a repeated attribute name replaces the value,
// since XML allows an attribute only once. The markup characters in the first title come back as
// they were given.
TEST(CSchemaNode, AppendedValuesKeepOrderAndAttributesKeepTheLastValue) {
  CSchemaNode node;
  node.AppendValue(kElementChild, kNs, "Title", "first & <one>");
  node.AppendValue(kElementChild, kNs, "Title", "second");
  node.AppendValue(kAttributeChild, "", "Code", "a");
  node.AppendValue(kAttributeChild, "", "Code", "b");
  EXPECT_EQ(CSchemaNode::NodeText(node.GetChildAt(kElementChild, kNs, "Title", 0)), "first & <one>");
  EXPECT_EQ(CSchemaNode::NodeText(node.GetChildAt(kElementChild, kNs, "Title", 1)), "second");
  EXPECT_EQ(node.ChildCount(kAttributeChild, "", "Code"), 1);
  EXPECT_EQ(CSchemaNode::NodeText(node.GetChildAt(kAttributeChild, "", "Code", 0)), "b");
}

TEST(CSchemaNode, AppendNodeMovesTextChildrenAndAttributesInOrder) {
  CSchemaNode source;
  source.AppendValue(kAttributeChild, "", "A", "1");
  source.AppendValue(kAttributeChild, "", "B", "2");
  source.AppendValue(kElementChild, kNs, "First", "x");
  source.AppendValue(kElementChild, kNs, "Second", "y");
  const xmlNodePtr temporary = source.GetNode();
  CSchemaNode parent;
  // A copy of the wrapper refers to the same node. AppendNode changes the wrapper it is given, so
  // the copy ends up on the new child while source still shows the emptied temporary.
  CSchemaNode moved = source;
  parent.AppendNode(kNs, "Child", moved);

  EXPECT_EQ(temporary->children, nullptr);
  EXPECT_EQ(temporary->properties, nullptr);
  EXPECT_EQ(temporary->parent->type, XML_DOCUMENT_FRAG_NODE) << "the temporary stays in the fragment";
  EXPECT_EQ(source.GetNode(), temporary) << "only the passed copy is re-pointed";
  xmlNodePtr child = parent.GetChildAt(kElementChild, kNs, "Child", 0);
  EXPECT_EQ(moved.GetNode(), child);
  EXPECT_STREQ(reinterpret_cast<const char*>(child->children->name), "First");
  EXPECT_STREQ(reinterpret_cast<const char*>(child->properties->name), "A");
  EXPECT_STREQ(reinterpret_cast<const char*>(child->properties->next->name), "B");
  // The moved wrapper can go on being used: it now reads the children at their new place.
  EXPECT_EQ(moved.ChildCount(kElementChild, kNs, "Second"), 1);
}

TEST(CSchemaNode, AppendNodeFromAnotherTreeLeavesAnEmptyElementBehind) {
  auto loaded = Parse(InNerb("Root", "<Item Code='1'><Title>t</Title></Item>"));
  CSchemaNode root(loaded);
  // Built from another wrapper and one of its nodes, which gives a view into the same tree and not
  // a copy of the element.
  CSchemaNode item(root, root.GetChildAt(kElementChild, kNs, "Item", 0));
  CSchemaNode target;
  target.AppendNode(kNs, "Copy", item);
  // Only the content moves. The element keeps its place in the loaded tree, so index 0 still finds
  // it, but without children or attributes.
  xmlNodePtr left = root.GetChildAt(kElementChild, kNs, "Item", 0);
  EXPECT_EQ(left->children, nullptr);
  EXPECT_EQ(left->properties, nullptr);
  CSchemaNode copy(target, target.GetChildAt(kElementChild, kNs, "Copy", 0));
  EXPECT_EQ(copy.ChildCount(kElementChild, kNs, "Title"), 1);
  EXPECT_EQ(CSchemaNode::NodeText(copy.GetChildAt(kAttributeChild, "", "Code", 0)), "1");
}

// A document that interns its strings frees them with itself: a node moved out of one must
// take copies along, and a node moved into one must not be freed as if its strings were the
// dictionary's. The moved subtree holds what the parser interns or keeps inside a node: names,
// a three-letter attribute value, a short text, a blank line and a long text.
TEST(CSchemaNode, AppendNodeAcrossDocumentsOutlivesTheSourceWhateverEitherHoldsItsStringsIn) {
  using Strings = XmlDocument::NodeStrings;
  // Covers the combinations in which at least one side interns its strings.
  const struct {
    Strings source;
    Strings target;
  } cases[] = {
      {Strings::Interned, Strings::Owned},
      {Strings::Owned, Strings::Interned},
      {Strings::Interned, Strings::Interned},
  };
  const std::string item = "<Item Code='abc' Name='a longer attribute value'>\n  <Title>t</Title>\n"
                           "  <Text>a text long enough to be allocated on its own</Text>\n</Item>";
  for (const auto& c : cases) {
    // Puts both settings into one number for the failure message, the source in the tens and the
    // target in the units.
    SCOPED_TRACE(static_cast<int>(c.source) * 10 + static_cast<int>(c.target));
    // The target lives outside the inner block and the source inside it. At the closing brace the
    // source and the wrappers on it are gone, so strings that were not copied would be read after
    // they were freed.
    XmlDocumentPtr target = XmlDocument::Parse(InNerb("Target", ""), "target.xml", c.target);
    {
      XmlDocumentPtr source = XmlDocument::Parse(InNerb("Root", item), "source.xml", c.source);
      CSchemaNode root(source);
      CSchemaNode moved(root, root.GetChildAt(kElementChild, kNs, "Item", 0));
      CSchemaNode into(target);
      into.AppendNode(kNs, "Item", moved);
      // After the move this wrapper points into the target, so the new element is added there. It
      // follows the item's last line break directly, which is why the expected text has no indent
      // before it.
      moved.AppendValue(kElementChild, kNs, "Added", "x");
    }
    // Serializing visits each name and value of the moved subtree, including the blank text
    // between elements. The source used single quotes and the output has double ones.
    EXPECT_EQ(target->Serialize(),
              InNerb("Target", "<Item Code=\"abc\" Name=\"a longer attribute value\">\n  <Title>t</Title>\n"
                               "  <Text>a text long enough to be allocated on its own</Text>\n<Added>x</Added></Item>") +
                  "\n")
        << "the source document is gone";
  }
}

// Putting the outer element into its own child would make the tree a loop, so the call has to fail
// before it moves anything. The count at the end checks that the inner element is still in place.
TEST(CSchemaNode, RefusesToMoveAnElementIntoItself) {
  CSchemaNode outer;
  outer.AppendValue(kElementChild, kNs, "Inner", "");
  CSchemaNode inner(outer, outer.GetChildAt(kElementChild, kNs, "Inner", 0));
  try {
    inner.AppendNode(kNs, "Loop", outer);
    FAIL() << "expected DomError";
  } catch (const DomError& error) {
    EXPECT_EQ(error.Error(), E_INVALIDARG);
  }
  EXPECT_EQ(outer.ChildCount(kElementChild, kNs, "Inner"), 1);
}

TEST(CSchemaNode, RemovedElementStaysUsableThroughItsWrapper) {
  auto doc = Parse(InNerb("Root", "<Item><Title>kept</Title></Item>"));
  std::unique_ptr<CSchemaNode> item;
  {
    CSchemaNode root(doc);
    // Taken before the removal, since the index would no longer find the element afterwards.
    item = std::make_unique<CSchemaNode>(root, root.GetChildAt(kElementChild, kNs, "Item", 0));
    root.RemoveChildAt(kElementChild, kNs, "Item", 0);
    EXPECT_EQ(root.ChildCount(kElementChild, kNs, "Item"), 0);
  }
  // By now the root wrapper is gone as well, so only the item's own wrapper can keep the detached
  // element and its document alive.
  doc.reset();
  EXPECT_EQ(CSchemaNode::NodeText(item->GetChildAt(kElementChild, kNs, "Title", 0)), "kept");
}

TEST(CSchemaNode, DeclareNamespaceWritesPrefixOrDefaultAndIgnoresEmptyUri) {
  CSchemaNode root(Parse("<Root/>"));
  // An empty URI is passed over without an error, so the list of declarations stays empty.
  root.DeclareNamespace("p", "");
  EXPECT_EQ(root.GetNode()->nsDef, nullptr);
  root.DeclareNamespace("", "urn:a");
  root.DeclareNamespace("p", "urn:b");
  ASSERT_NE(root.GetNode()->nsDef, nullptr);
  // In libxml2 a null prefix marks the default namespace, and the empty prefix passed above has to
  // become that and not an empty string.
  EXPECT_EQ(root.GetNode()->nsDef->prefix, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(root.GetNode()->nsDef->href), "urn:a");
  EXPECT_STREQ(reinterpret_cast<const char*>(root.GetNode()->nsDef->next->prefix), "p");
}

TEST(CSchemaNode, AttributesOnANodeWithoutThemAreReportedNotWritten) {
  auto doc = Parse(InNerb("Root", "words"));
  CSchemaNode root(doc);
  // Wraps the text node, which has no place for attributes.
  CSchemaNode text(root, root.GetNode()->children);
  std::string shown;
  // The sink receives the message in place of the one installed before. It captures a local string
  // by reference, so the earlier sink is put back before that string goes out of scope.
  MessageSink previous = SetMessageSink([&](const std::string& message) { shown = message; });
  EXPECT_EQ(text.AppendValue(kAttributeChild, "", "Code", "1"), nullptr);
  SetMessageSink(previous);
  EXPECT_EQ(shown, "No access to attributes");
}

TEST(CSchemaNode, AWrapperWithoutANodeRaisesInvalidPointer) {
  CSchemaNode root(Parse("<Root/>"));
  // Has a valid document but no node, so the call has to notice the null and raise an error
  // instead of following it.
  CSchemaNode nothing(root, nullptr);
  try {
    nothing.ChildCount(kElementChild, kNs, "X");
    FAIL() << "expected DomError";
  } catch (const DomError& error) {
    EXPECT_EQ(error.Error(), E_POINTER);
  }
}

TEST(CSchemaNode, TransformRunsAStylesheetAndReportsOneThatDoesNotLoad) {
  testing::ScratchFolder folder;
  const std::string style = folder.File("page.xsl");
  // The stylesheet binds a prefix to the namespace because XPath 1.0 takes a name without a prefix
  // to mean no namespace; a plain Title would select nothing. Text output leaves out the XML
  // declaration, so the result is exactly the bracketed title.
  std::ofstream(style) << "<xsl:stylesheet version='1.0' "
                          "xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
                          "xmlns:Nerb='urn:schemas-corvane:nerb'>"
                          "<xsl:output method='text'/>"
                          "<xsl:template match='/'>[<xsl:value-of select='//Nerb:Title'/>]"
                          "</xsl:template></xsl:stylesheet>";
  CSchemaNode root(Parse(InNerb("Page", "<Title>Scales</Title>")));
  EXPECT_EQ(root.Transform(style), "[Scales]");

  // The first text cannot be parsed at all, while the second is good XML that is no stylesheet.
  // Both must end in a CNodeException.
  struct Case {
    const char* what;
    const char* text;
  } broken[] = {
      {"not well-formed", "<xsl:stylesheet"},
      {"not a stylesheet", "<notastylesheet/>"},
  };
  for (const Case& c : broken) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.File("broken.xsl");
    std::ofstream(path) << c.text;
    const auto error = ErrorOf([&] { root.Transform(path); });
    // Stops here if nothing was thrown, since the next line reads the optional's content.
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
  }
}

} // namespace
} // namespace schema
