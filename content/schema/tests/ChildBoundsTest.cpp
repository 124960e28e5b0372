// The bounds that every generated class reports, checked against the descriptor file itself
// (read here with its own small reader) and against values the type tables state outright.
#include "content/schema/NerbSchema.h"
#include "content/schema/SchemaTreeWalk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace schema {
namespace {

// The largest 32-bit int, which the classes report for a child without an upper limit.
constexpr int kUnbounded = 2147483647;

using Key = std::pair<std::string, std::string>;

// Reads the descriptor into a map from class and child name to minimum and maximum count. A file
// that cannot be opened gives an empty map, which the caller must check for.
std::map<Key, std::pair<int, int>> DescriptorBounds() {
  std::map<Key, std::pair<int, int>> bounds;
  std::ifstream in(ZOLM_NERB_DESCRIPTOR);
  std::string line;
  std::string klass;
  while (std::getline(in, line)) {
    // Cuts off a comment. Without a '#', find gives npos and substr keeps the whole line; a line
    // that starts with '#' becomes empty and matches no keyword.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string keyword, name, type, low, high;
    words >> keyword >> name;
    if (keyword == "class") {
      // The class name stays in force for the lines below it until the next class line, so child
      // lines need not repeat it.
      klass = name;
    } else if (keyword == "attr" || keyword == "elem") {
      // The type is read only to get past it to the two counts.
      words >> type >> low >> high;
      // After "class A", the line "elem B T 0 u" gives {A, B} the bounds 0 and 2147483647. A count
      // that is missing or not a number makes std::stoi throw, which fails the test.
      bounds[{klass, name}] = {std::stoi(low), high == "u" ? kUnbounded : std::stoi(high)};
    }
  }
  return bounds;
}

TEST(ChildBounds, EveryClassReportsTheDescriptorsCountsForEveryChild) {
  auto expected = DescriptorBounds();
  // An empty map would mean that the descriptor was not read, so the test stops here with one
  // clear failure instead of one for the first child.
  ASSERT_FALSE(expected.empty());
  for (const ChildBounds& child : AllChildBounds()) {
    SCOPED_TRACE(std::string(child.className) + "." + child.childName);
    auto found = expected.find({child.className, child.childName});
    // This has to be an ASSERT: the lines below dereference the iterator, which must not be the
    // end of the map.
    ASSERT_NE(found, expected.end()) << "a family the descriptor does not list";
    EXPECT_EQ(child.minCount(), found->second.first);
    EXPECT_EQ(child.maxCount(), found->second.second);
    // Each match is removed, so that what remains is exactly the children that no class reports. A
    // child reported twice also fails, as its second lookup finds nothing.
    expected.erase(found);
  }
  // The reverse check: entries still left are in the descriptor but have no accessor family. Every
  // one is reported, since ADD_FAILURE does not end the test.
  for (const auto& [key, bounds] : expected) {
    ADD_FAILURE() << key.first << "." << key.second << " has no family";
  }
}

// The expected numbers are written out here, so this test still catches a wrong count when the
// descriptor and the classes agree on it. The rows cover the combinations 0..1, 1..1, 1..2,
// 0..unbounded and 1..unbounded.
TEST(ChildBounds, CountsStatedByTheTypeTablesHold) {
  struct Case {
    // Names the row in a failure message; nothing is looked up by it.
    const char* what;
    int min;
    int max;
    int expectedMin;
    int expectedMax;
  } cases[] = {
      {"AbsolutePageLayout.AbsoluteRegion", CAbsolutePageLayoutType::GetAbsoluteRegionMinCount(),
       CAbsolutePageLayoutType::GetAbsoluteRegionMaxCount(), 0, kUnbounded},
      {"AbsoluteRegion.TopicLayout", CAbsoluteRegionType::GetTopicLayoutMinCount(),
       CAbsoluteRegionType::GetTopicLayoutMaxCount(), 1, 1},
      {"ComponentParameter.ComponentParameterValue",
       CComponentParameterType::GetComponentParameterValueMinCount(),
       CComponentParameterType::GetComponentParameterValueMaxCount(), 1, 2},
      {"WrapperComponent.ComponentGUIDParameter",
       CWrapperComponentType::GetComponentGUIDParameterMinCount(),
       CWrapperComponentType::GetComponentGUIDParameterMaxCount(), 1, 1},
      {"WrapperComponent.CurrentComponentVersion",
       CWrapperComponentType::GetCurrentComponentVersionMinCount(),
       CWrapperComponentType::GetCurrentComponentVersionMaxCount(), 0, 1},
      {"ConstrainedRegion.VerticalAlignmentConstraint",
       CConstrainedRegionType::GetVerticalAlignmentConstraintMinCount(),
       CConstrainedRegionType::GetVerticalAlignmentConstraintMaxCount(), 1, kUnbounded},
      {"CopyrightNotice.CopyrightClause", CCopyrightNoticeType::GetCopyrightClauseMinCount(),
       CCopyrightNoticeType::GetCopyrightClauseMaxCount(), 1, kUnbounded},
      {"Keyword.Priority", CKeywordType::GetPriorityMinCount(), CKeywordType::GetPriorityMaxCount(),
       0, 1},
      {"Image.Title", CImageType::GetTitleMinCount(), CImageType::GetTitleMaxCount(), 0, 1},
      {"ElementSummary.Title", CElementSummaryType::GetTitleMinCount(),
       CElementSummaryType::GetTitleMaxCount(), 1, 1},
      {"Caption.Text", CCaptionType::GetTextMinCount(), CCaptionType::GetTextMaxCount(), 1, 1},
      {"PackageTree.PackageNode", CPackageTreeType::GetPackageNodeMinCount(),
       CPackageTreeType::GetPackageNodeMaxCount(), 1, 1},
      {"PackageManifest.PackageFileList", CPackageManifestType::GetPackageFileListMinCount(),
       CPackageManifestType::GetPackageFileListMaxCount(), 1, 1},
      {"PackageFileList.PackageFile", CPackageFileListType::GetPackageFileMinCount(),
       CPackageFileListType::GetPackageFileMaxCount(), 0, kUnbounded},
      {"PackageManifest.InitialPackageConfiguration",
       CPackageManifestType::GetInitialPackageConfigurationMinCount(),
       CPackageManifestType::GetInitialPackageConfigurationMaxCount(), 0, 1},
      {"PageContent.Topic", CPageContentType::GetTopicMinCount(),
       CPageContentType::GetTopicMaxCount(), 0, kUnbounded},
      {"Topic.Paragraph", CTopicType::GetParagraphMinCount(), CTopicType::GetParagraphMaxCount(),
       1, 1},
      {"VerticalPageLayout.VerticalRegion", CVerticalPageLayoutType::GetVerticalRegionMinCount(),
       CVerticalPageLayoutType::GetVerticalRegionMaxCount(), 0, 1},
      {"TablePageLayout.Width", CTablePageLayoutType::GetWidthMinCount(),
       CTablePageLayoutType::GetWidthMaxCount(), 0, 1},
      {"CellRegion.RegionCode", CCellRegionType::GetRegionCodeMinCount(),
       CCellRegionType::GetRegionCodeMaxCount(), 1, 1},
      {"PageNode.ElementNode", CPageNodeType::GetElementNodeMinCount(),
       CPageNodeType::GetElementNodeMaxCount(), 0, kUnbounded},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the trace tells
  // which row failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.min, c.expectedMin);
    EXPECT_EQ(c.max, c.expectedMax);
  }
}

} // namespace
} // namespace schema
