// The placeholder reports of page script: well-formed declarations and boxes, and the hostile
// ones refused whole with a message that says what was wrong.
#include "controls/host/PlaceholderReport.h"

#include <gtest/gtest.h>

namespace pagehost {
namespace {

constexpr char kClass[] = "clsid:7EE966CC-0F85-4BE5-8DDE-7C07AC6A3758";

// The class id goes in with an upper-case prefix and lower-case digits and comes out in upper case
// with braces, so neither case matters on input. The name "up" appears twice and both pairs
// survive, because parameters form an ordered list and a repeated name does not overwrite the
// earlier one.
TEST(PlaceholderReport, ADeclarationGivesKeyClassAndParametersInPageOrder) {
  PlaceholderDeclaration d;
  std::string error;
  ASSERT_TRUE(ParseDeclaration(std::string(R"({"key":"pc-1","classid":"CLSID:7ee966cc-0f85-4be5-8dde-7c07ac6a3758",)") +
                                   R"("params":[["up","pics/red.png"],["stockImage","1"],["up","again"]]})",
                               d, error))
      << error;
  EXPECT_EQ(d.key, "pc-1");
  EXPECT_EQ(com::GuidToString(d.classId), "{7EE966CC-0F85-4BE5-8DDE-7C07AC6A3758}");
  ASSERT_EQ(d.parameters.size(), 3u);
  EXPECT_EQ(d.parameters[0].name, "up");
  EXPECT_EQ(d.parameters[2].value, "again");
}

TEST(PlaceholderReport, HostileDeclarationsAreRefusedWhole) {
  const std::string tooMany = [] {
    std::string list;
    // The loop runs from 0 up to and including kMaxParameters, which gives one pair more than the
    // limit. The comma goes before each pair but the first, so the list stays well-formed JSON and
    // its length is what is wrong.
    for (std::size_t i = 0; i <= kMaxParameters; ++i) list += std::string(i ? "," : "") + R"(["n","v"])";
    return std::string(R"({"key":"a","classid":")") + kClass + R"(","params":[)" + list + "]}";
  }();
  struct Case {
    const char* what;
    std::string json;
  };
  // Most cases splice in the well-formed kClass, so that the class id is not what gets them
  // refused. The key of 65 characters and the value of kMaxParameterValueBytes + 1 bytes probe the
  // length limits from just above.
  const Case cases[] = {
      {"not JSON", "{\"key\":"},
      {"an array", "[]"},
      {"no key", std::string(R"({"classid":")") + kClass + R"("})"},
      {"a key with a quote", std::string(R"({"key":"a'b","classid":")") + kClass + R"("})"},
      {"a key too long", std::string(R"({"key":")") + std::string(65, 'k') + R"(","classid":")" + kClass + R"("})"},
      {"no clsid prefix", R"({"key":"a","classid":"7EE966CC-0F85-4BE5-8DDE-7C07AC6A3758"})"},
      {"a short class id", R"({"key":"a","classid":"clsid:7EE966CC"})"},
      {"params not a list", std::string(R"({"key":"a","classid":")") + kClass + R"(","params":{}})"},
      {"a parameter of one string", std::string(R"({"key":"a","classid":")") + kClass + R"(","params":[["x"]]})"},
      {"a number value", std::string(R"({"key":"a","classid":")") + kClass + R"(","params":[["x",1]]})"},
      {"an empty name", std::string(R"({"key":"a","classid":")") + kClass + R"(","params":[["","v"]]})"},
      {"a value too long", std::string(R"({"key":"a","classid":")") + kClass + R"j(","params":[["x",")j" +
                               std::string(kMaxParameterValueBytes + 1, 'v') + R"("]]})"},
      {"too many parameters", tooMany},
      {"a report too large", std::string(kMaxReportBytes + 1, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlaceholderDeclaration d;
    // A key set beforehand shows whether the parser touched its output: after a refusal it must
    // still read "kept", neither cleared nor replaced by a key that was read before the fault.
    d.key = "kept";
    std::string error;
    EXPECT_FALSE(ParseDeclaration(c.json, d, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(d.key, "kept");
  }
}

// Fractions, negative positions and boxes of zero size are accepted. Refused are a negative size,
// a coordinate of 1e7, a number given as a string, a missing coordinate and an entry that is not
// an object.
TEST(PlaceholderReport, BoxesAreReadAndAnyBadBoxRefusesTheReport) {
  std::vector<PlaceholderBox> boxes;
  std::string error;
  ASSERT_TRUE(ParseBoxes(R"([{"key":"a","x":10.5,"y":-40,"width":28,"height":23},{"key":"b","x":0,"y":0,"width":0,"height":0}])",
                         boxes, error))
      << error;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].x, 10.5);
  EXPECT_EQ(boxes[0].y, -40);
  EXPECT_EQ(boxes[1].key, "b");

  const char* bad[] = {
      R"({"key":"a"})",
      R"([{"key":"a","x":0,"y":0,"width":-1,"height":3}])",
      R"([{"key":"a","x":1e7,"y":0,"width":1,"height":3}])",
      R"([{"key":"a","x":"1","y":0,"width":1,"height":3}])",
      R"([{"key":"a","y":0,"width":1,"height":3}])",
      R"([{"key":"a","x":0,"y":0,"width":1,"height":3},7])",
  };
  for (const char* json : bad) {
    SCOPED_TRACE(json);
    // The vector starts with one box and must still hold one after the refusal. The last report
    // has a good box before the stray 7, so a parser that appended as it went would leave two.
    std::vector<PlaceholderBox> kept(1);
    EXPECT_FALSE(ParseBoxes(json, kept, error));
    EXPECT_EQ(kept.size(), 1u);
  }
}

} // namespace
} // namespace pagehost
