// Values from page script to a control's member types and back.
#include "content/pagecontrols/VariantValues.h"

#include "platform/com/Bstr.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace pagehost {
namespace {

// Each case converts a script value to the member's type and, when that succeeds, converts it
// back, so both directions are checked together.
TEST(VariantValues, ScriptValuesConvertToTheMembersTypeOrFail) {
  struct Case {
    const char* what;
    QVariant given;
    VARTYPE type;
    HRESULT result;
    QVariant back;
  };
  // True becomes -1 because that is VARIANT_TRUE, and 1e6 overflows because a short ends at 32767.
  // `back` is looked at only for the cases that succeed.
  const Case cases[] = {
      {"a number as a short", QVariant(1.0), VT_I2, S_OK, QVariant(1)},
      {"text of digits as a short", QVariant(QStringLiteral("12")), VT_I2, S_OK, QVariant(12)},
      {"a boolean as a short", QVariant(true), VT_I2, S_OK, QVariant(-1)},
      {"text as text", QVariant(QStringLiteral("pics/red.png")), VT_BSTR, S_OK, QVariant(QStringLiteral("pics/red.png"))},
      {"a number as text", QVariant(2.5), VT_BSTR, S_OK, QVariant(QStringLiteral("2.5"))},
      {"letters as a short", QVariant(QStringLiteral("abc")), VT_I2, DISP_E_TYPEMISMATCH, QVariant()},
      {"too large for a short", QVariant(1e6), VT_I2, DISP_E_OVERFLOW, QVariant()},
      {"an object", QVariant(QVariantMap{{QStringLiteral("a"), 1}}), VT_BSTR, DISP_E_TYPEMISMATCH, QVariant()},
      {"nothing", QVariant(), VT_I4, DISP_E_TYPEMISMATCH, QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VARIANT value;
    // The variant must be initialised first, as its type is read even after a failed conversion.
    VariantInit(&value);
    EXPECT_EQ(ToVariant(c.given, c.type, &value), c.result);
    if (SUCCEEDED(c.result)) {
      EXPECT_EQ(value.vt, c.type);
      EXPECT_EQ(FromVariant(value), c.back);
    } else {
      // A failure has to leave the variant empty, so that a caller finds no half-converted value
      // in it.
      EXPECT_EQ(value.vt, VT_EMPTY);
    }
    // Frees the string that the text cases allocated; for an empty variant it does nothing.
    VariantClear(&value);
  }
}

} // namespace
} // namespace pagehost
