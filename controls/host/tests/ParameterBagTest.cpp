// The parameter bag: names found case-blind, values handed out as text or converted, and the
// failures a control sees for a missing or unconvertible value.
#include "controls/host/ParameterBag.h"

#include "platform/com/Bstr.h"
#include "platform/com/WideText.h"

#include <gtest/gtest.h>

namespace pagehost {
namespace {

// The entries carry the cases: "StockImage" and "stockimage" differ only in case and value,
// "70000" is beyond a 16-bit integer, and "süß" needs more than ASCII.
com::ComPtr<ParameterBag> Bag() {
  return com::MakeObject<ParameterBag>(std::vector<PageParameter>{
      {"up", "pics/red.png"}, {"StockImage", "2"}, {"stockimage", "1"}, {"big", "70000"}, {"text", "süß"}});
}

TEST(ParameterBag, HandsOutTheFirstValueOfANameIgnoringCase) {
  com::ComPtr<ParameterBag> bag = Bag();
  VARIANT value;
  VariantInit(&value);
  ASSERT_EQ(bag->Read(L"UP", &value, nullptr), S_OK);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(std::wstring(value.bstrVal), L"pics/red.png");
  // `value` still holds the BSTR of the first read; Read clears it before storing the new one.
  ASSERT_EQ(bag->Read(L"text", &value, nullptr), S_OK);
  EXPECT_EQ(com::ToUtf8(value.bstrVal), "süß");
  VariantClear(&value);
  // The type set by hand is the request: Read converts the text "2" to a VT_I2.
  value.vt = VT_I2;
  ASSERT_EQ(bag->Read(L"stockImage", &value, nullptr), S_OK);
  EXPECT_EQ(value.vt, VT_I2);
  // The result is 2, not 1, because the earlier of the two entries wins.
  EXPECT_EQ(value.iVal, 2);
}

TEST(ParameterBag, AMissingOrUnconvertibleValueLeavesTheVariantAsItWas) {
  com::ComPtr<ParameterBag> bag = Bag();
  struct Case {
    const wchar_t* name;
    VARTYPE asked;
    HRESULT expected;
  };
  const Case cases[] = {{L"down", VT_I2, E_INVALIDARG}, {L"big", VT_I2, DISP_E_OVERFLOW}, {L"up", VT_I4, DISP_E_TYPEMISMATCH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(com::ToUtf8(c.name));
    VARIANT value;
    VariantInit(&value);
    value.vt = c.asked;
    // A marker value: finding 77 and the asked type afterwards proves that the failed read wrote
    // nothing.
    value.lVal = 77;
    EXPECT_EQ(bag->Read(c.name, &value, nullptr), c.expected);
    EXPECT_EQ(value.vt, c.asked);
    EXPECT_EQ(value.lVal, 77);
  }
  EXPECT_EQ(bag->Read(nullptr, nullptr, nullptr), E_POINTER);
}

} // namespace
} // namespace pagehost
