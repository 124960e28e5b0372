// Behaviour of the generated accessor families on real elements.
#include "content/schema/NerbSchema.h"

#include "content/schema/CNodeException.h"
#include "content/schema/tests/TestDocuments.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace schema {
namespace {

using testing::InNerb;
using testing::Parse;

// Turns the outcome of a call into a string that can be compared: the message of a CNodeException,
// or an empty string when nothing is thrown. Exceptions of other types pass through and fail the
// test.
std::string CallFailure(const std::function<void()>& call) {
  try {
    call();
  } catch (const CNodeException& error) {
    return error.GetMessage();
  }
  return "";
}

TEST(GeneratedClasses, ReadingChecksTheStoredTextAgainstTheValueType) {
  auto doc = Parse(InNerb(
      "ComponentList",
      "<Component ComponentCode='c' GUID='{6B29FC40-CA47-1067-B31D-00DD010662DA}' "
      "ModificationTime='2003-01-24T10:21:35' Active='yes'><Title></Title></Component>"));
  auto list = testing::RootAs<CComponentListType>(doc);
  CComponentType component = list.GetComponent();
  // Counting does not validate: the braced GUID is counted here, though reading it fails below.
  EXPECT_EQ(component.GetGUIDCount(), 1);
  struct Case {
    const char* what;
    // The reads are stored as lambdas so that they run one by one inside CallFailure; they refer
    // to the local objects, which must outlive the table.
    std::function<void()> read;
    // The expected message; an empty one means that the read must succeed.
    const char* message;
  } cases[] = {
      {"braced GUID", [&] { component.GetGUID(); }, "Validation error"},
      {"time without milliseconds", [&] { component.GetModificationTime(); }, "Validation error"},
      {"empty title", [&] { component.GetTitle(); }, "Validation error"},
      {"any boolean text", [&] { EXPECT_EQ(component.GetActive().ToString(), "yes"); }, ""},
      {"absent element", [&] { component.GetCurrentComponentVersion(); }, "Not found"},
      {"attribute index 1", [&] { component.GetComponentCodeAt(1); }, "Index must be zero"},
      {"absent attribute", [&] { list.GetComponentAt(0).GetCurrentComponentConfiguration(); },
       "Not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CallFailure(c.read), c.message);
  }
  // The same ComponentList root is now viewed as an image, which RootAs allows. The missing
  // FileName gives "Index out of range", unlike the absent attribute above with its "Not found".
  auto image = testing::RootAs<CImageType>(doc);
  EXPECT_EQ(CallFailure([&] { image.GetFileName(); }), "Index out of range");
}

TEST(GeneratedClasses, RemovalsKeepTheOtherChildrenInOrder) {
  auto doc = Parse(InNerb("CopyrightNotice",
                          "<CopyrightClause>a</CopyrightClause><CopyrightClause>b</CopyrightClause>"
                          "<CopyrightClause>c</CopyrightClause>"));
  auto notice = testing::RootAs<CCopyrightNoticeType>(doc);
  // Removing index 1 of a, b, c closes the gap: c moves from index 2 to 1, and index 2 is then out
  // of range.
  notice.RemoveCopyrightClauseAt(1);
  ASSERT_EQ(notice.GetCopyrightClauseCount(), 2);
  EXPECT_EQ(notice.GetCopyrightClauseAt(0).ToString(), "a");
  EXPECT_EQ(notice.GetCopyrightClauseAt(1).ToString(), "c");
  EXPECT_EQ(CallFailure([&] { notice.GetCopyrightClauseAt(2); }), "Index out of range");
  // The form without an index removes all that are left, here both a and c.
  notice.RemoveCopyrightClause();
  EXPECT_FALSE(notice.HasCopyrightClause());
  // On an empty family the accessor without an index says "Not found", where the indexed one
  // complains about the index.
  EXPECT_EQ(CallFailure([&] { notice.GetCopyrightClause(); }), "Not found");
}

TEST(GeneratedClasses, KindsThatRepeatInAnyOrderAreIndexedEachByItsOwnName) {
  auto doc = Parse(InNerb(
      "PageTree",
      "<PageGroupNode><Title>g1</Title></PageGroupNode>"
      "<PageNode FileName='p1.xml'><Title>p1</Title></PageNode>"
      "<PageGroupNode><Title>g2</Title><PageNode FileName='deep.xml'><Title>d</Title></PageNode>"
      "</PageGroupNode>"));
  auto tree = testing::RootAs<CPageTreeType>(doc);
  EXPECT_EQ(tree.GetPageGroupNodeCount(), 2);
  EXPECT_EQ(tree.GetPageNodeCount(), 1) << "only direct children count";
  EXPECT_EQ(tree.GetPageGroupNodeAt(1).GetTitle().ToString(), "g2");
  // The nested page is reached only through the second group, whose own accessors see it as a
  // direct child.
  EXPECT_EQ(tree.GetPageGroupNodeAt(1).GetPageNode().GetFileName().ToString(), "deep.xml");
  EXPECT_EQ(CallFailure([&] { tree.GetPageNodeAt(1); }), "Index out of range");

  auto paragraph = Parse(InNerb("Paragraph",
                                "<Text ElementCode='t'>one</Text><Space/><Text ElementCode='t'/>"
                                "<LineBreak/><Text ElementCode='t'>three</Text>",
                                " ElementCode='p'"));
  auto runs = testing::RootAs<CParagraphType>(paragraph);
  // Indexes count elements of one name and ignore the others between them, so the texts are 0, 1
  // and 2 despite the Space and LineBreak.
  EXPECT_EQ(runs.GetTextCount(), 3);
  EXPECT_EQ(runs.GetSpaceCount(), 1);
  EXPECT_EQ(runs.GetHyperlinkCount(), 0);
  EXPECT_EQ(runs.GetTextAt(2).GetTextContent(), "three");
  // An element without content still takes up an index and reads as empty text.
  EXPECT_EQ(runs.GetTextAt(1).GetTextContent(), "");
  EXPECT_EQ(CallFailure([&] { runs.GetHyperlink(); }), "Not found");
}

TEST(GeneratedClasses, AddingThroughAFetchedChildChangesTheLoadedDocument) {
  auto doc = Parse(InNerb("DeviceList", "<Device DeviceCode='d'><Title>Piano</Title></Device>"));
  auto list = testing::RootAs<CDeviceListType>(doc);
  CSupportedDisplayFormatType format;
  format.AddDisplayFormatCode(CCodeValue("wide"));
  // The add goes through a temporary device object, so it can only last if that object works on
  // the document's own element and not on a copy.
  list.GetDevice().AddSupportedDisplayFormat(format);
  EXPECT_FALSE(format.HasDisplayFormatCode()) << "the caller's object is left empty";
  // Fetched afresh from the list, to show that the change is in the document and not just in the
  // object used to make it.
  CDeviceType again = list.GetDeviceAt(0);
  ASSERT_EQ(again.GetSupportedDisplayFormatCount(), 1);
  EXPECT_EQ(again.GetSupportedDisplayFormat().GetDisplayFormatCode().ToString(), "wide");
  // Counts are reported, not enforced.
  again.AddTitle(CNonEmptyStringValue("Second"));
  EXPECT_EQ(again.GetTitleCount(), 2);
  EXPECT_EQ(CDeviceType::GetTitleMaxCount(), 1);
}

TEST(GeneratedClasses, AttributesAreReplacedAndNumbersKeepTheirWidth) {
  CBackgroundImageType image;
  image.AddScrolling(CBooleanValue("True"));
  // An attribute can occur only once on an element, so the second add replaces the first value and
  // the count stays 1.
  image.AddScrolling(CBooleanValue("False"));
  // 5000000000 does not fit in 32 bits, so a narrower step anywhere on the way through the
  // attribute text would change it.
  image.AddWidth(CSchemaInteger(std::int64_t{5000000000}));
  EXPECT_EQ(image.GetScrollingCount(), 1);
  EXPECT_EQ(image.GetScrolling().ToString(), "False");
  EXPECT_EQ(image.GetWidth().GetValue(), 5000000000);
  // Tiled was never added; removing an absent attribute must not throw.
  image.RemoveTiled();
  EXPECT_FALSE(image.HasTiled());

  CParagraphFormatType format;
  format.AddFirstLineIndentation(CSchemaLong(-12));
  EXPECT_EQ(format.GetFirstLineIndentation().GetValue(), -12);

  CTopicType topic;
  topic.AddHeadingLevel(CHeadingLevelValue(5));
  EXPECT_EQ(topic.GetHeadingLevel().GetValue(), 5);
  // 101 is refused while the value is made or added, before anything reads it back.
  EXPECT_EQ(CallFailure([] { CKeywordType().AddPriority(CPriorityValue(101)); }), "Validation error");
}

TEST(GeneratedClasses, TextAccessorsReturnTheElementsOwnText) {
  auto doc = Parse(InNerb("Keyword", "Jazz", " ClassificationCode='Artist' Priority='-5'"));
  auto keyword = testing::RootAs<CKeywordType>(doc);
  EXPECT_EQ(keyword.GetTextContent(), "Jazz");
  EXPECT_EQ(keyword.GetPriority().GetValue(), -5);
  // 6 is just above the level 5 accepted in the test before. The long number is 2 to the power of
  // 64 plus 3, so a parser that wrapped around in 64 bits would take it for a 3 instead of
  // refusing it.
  for (const char* level : {"6", "18446744073709551619"}) {
    SCOPED_TRACE(level);
    auto bad = Parse(InNerb("Topic", "", std::string(" ElementCode='t' HeadingLevel='") + level + "'"));
    EXPECT_EQ(CallFailure([&] { testing::RootAs<CTopicType>(bad).GetHeadingLevel(); }), "Validation error");
  }
}

} // namespace
} // namespace schema
