#include "content/schema/CSchemaInteger.h"
#include "content/schema/SchemaStringTypes.h"

#include "content/schema/CNodeException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <string>

namespace schema {
namespace {

// The message of the exception that `build` throws, or "" when it builds the value.
std::string BuildFailure(const std::function<void()>& build) {
  try {
    build();
  } catch (const CNodeException& error) {
    EXPECT_EQ(error.GetCode(), 0);
    return error.GetMessage();
  }
  return "";
}

TEST(ValueTypes, FacetsRefuseValuesWithTheValidationError) {
  const std::string guid36(36, 'g');
  struct Case {
    const char* what;
    std::function<void()> build;
    bool refused;
  } cases[] = {
      {"guid of 36 characters", [&] { CGuidValue v(guid36); }, false},
      {"guid of 35 characters", [&] { CGuidValue v(guid36.substr(1)); }, true},
      {"guid of 37 characters", [&] { CGuidValue v(guid36 + "x"); }, true},
      {"braced guid", [] { CGuidValue v("{6B29FC40-CA47-1067-B31D-00DD010662DA}"); }, true},
      {"timestamp", [] { CTimestampValue v("2003-01-24T10:21:35.000"); }, false},
      {"timestamp without milliseconds", [] { CTimestampValue v("2003-01-24T10:21:35"); }, true},
      {"timestamp of 22 characters", [] { CTimestampValue v("2003-01-24T10:21:35.00"); }, true},
      {"any 23 characters", [] { CTimestampValue v("abcdefghijklmnopqrstuvw"); }, false},
      {"empty non-empty string", [] { CNonEmptyStringValue v(""); }, true},
      {"single blank", [] { CNonEmptyStringValue v(" "); }, false},
      {"empty size text", [] { CSizeTextValue v{std::string()}; }, true},
      {"size text", [] { CSizeTextValue v("50%"); }, false},
      {"priority 100", [] { CPriorityValue v(100); }, false},
      {"priority 101", [] { CPriorityValue v(101); }, true},
      {"priority -5", [] { CPriorityValue v(-5); }, false},
      {"priority text 101", [] { CPriorityValue v("101"); }, true},
      {"heading level 0", [] { CHeadingLevelValue v(0); }, true},
      {"heading level 1", [] { CHeadingLevelValue v(1); }, false},
      {"heading level 5", [] { CHeadingLevelValue v(5); }, false},
      {"heading level 6", [] { CHeadingLevelValue v(6); }, true},
      {"heading level text x", [] { CHeadingLevelValue v("x"); }, true},
      {"heading level that wraps to 3", [] { CHeadingLevelValue v("18446744073709551619"); }, true},
      {"priority that wraps to -1", [] { CPriorityValue v("18446744073709551615"); }, true},
      {"priority far below", [] { CPriorityValue v("-99999999999999999999"); }, false},
      {"plain strings take anything", [] { CBooleanValue v(""); CModeValue m(""); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BuildFailure(c.build), c.refused ? "Validation error" : "");
  }
}

TEST(ValueTypes, LengthsCountCharactersNotBytes) {
  // 36 characters, one of them two bytes long in UTF-8.
  const std::string text = "\xC3\xA9" + std::string(35, 'a');
  EXPECT_EQ(BuildFailure([&] { CGuidValue v(text); }), "");
}

TEST(ValueTypes, IntegersReadTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"12abc", 12}, {"abc", 0}, {"", 0}, {" -42", -42}, {"-7", -7}, {"+8", 8},
      {"\t 5000000000", 5000000000LL}, {"640px", 640}, {"- 3", 0},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
      {"18446744073709551619", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775809", std::numeric_limits<std::int64_t>::min()},
      {"-99999999999999999999999", std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CSchemaInteger(c.text).GetValue(), c.value);
  }
  EXPECT_EQ(CSchemaInteger(std::numeric_limits<std::int64_t>::min()).ToString(),
            "-9223372036854775808");
  EXPECT_EQ(CSchemaInteger(5).ToString(), "5");
  EXPECT_EQ(CSchemaLong("-12").GetValue(), -12);
  EXPECT_EQ(CSchemaLong("-12").ToString(), "-12");
  EXPECT_EQ(CSchemaLong("4294967297").GetValue(), std::numeric_limits<std::int32_t>::max()) << "stays at the bound";
  EXPECT_EQ(CSchemaLong("-4294967297").GetValue(), std::numeric_limits<std::int32_t>::min());
}

TEST(ValueTypes, BoundsAndFacetNumbersAreReported) {
  EXPECT_EQ(CPriorityValue(1).GetMaxInclusive().GetValue(), 100);
  EXPECT_EQ(CHeadingLevelValue(3).GetMinInclusive().GetValue(), 1);
  EXPECT_EQ(CHeadingLevelValue(3).GetMaxInclusive().GetValue(), 5);
  EXPECT_EQ(CGuidValue(std::string(36, '0')).GetLength(), 36u);
  EXPECT_EQ(CTimestampValue("2003-01-24T10:21:35.000").GetLength(), 23u);
  EXPECT_EQ(CNonEmptyStringValue("x").GetMinLength(), 1u);
}

TEST(ValueTypes, TimestampsOfATimeUseTheStoredForm) {
  EXPECT_EQ(CTimestampValue::FromTime(1043403695).ToString(), "2003-01-24T10:21:35.000");
}

TEST(ValueTypes, VersionTypesOfBothNamesAreOneType) {
  static_assert(std::is_same_v<CVersionNumberValue, CComponentVersionValue>);
  static_assert(!std::is_same_v<CCodeValue, CStringValue>);
  EXPECT_EQ(CVersionNumberValue("1.2.3.4").ToString(), "1.2.3.4");
}

} // namespace
} // namespace schema
