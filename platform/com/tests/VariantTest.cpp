/*
 * Exercises BSTR, VARIANT and SAFEARRAY functions against fixed expectations, with ownership
 * checked as closely as values. Small factories build owning values, which a test feeds to the
 * function it checks and compares bit by bit with an expected one. Each owning value clears itself
 * at the end of its scope and fails the test if that is refused. Where objects are held, a shared
 * counter object shows through its reference count whether copies and clears balance.
 */
#include "platform/com/Variant.h"
#include "platform/com/tests/TestInterfaces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

/// An owning VARIANT for the tests.
struct Var : VARIANT {
  Var() = default;
  // The base is value-initialised first, so that VariantCopy finds an empty destination and not
  // stray bits that it would take for something to release.
  Var(const Var& other) : VARIANT() { EXPECT_EQ(VariantCopy(this, &other), S_OK); }
  Var& operator=(const Var&) = delete;
  // A type that VariantClear refuses would fail the test here, so a value of such a type has to
  // live in a plain VARIANT.
  ~Var() { EXPECT_EQ(VariantClear(this), S_OK); }
};

// The setter fills the union member that matches `vt`. Whatever it stores must be the Var's to
// release: a fresh BSTR, a new array, or an object pointer with a reference added for it.
template <class Setter>
Var Make(VARTYPE vt, Setter set) {
  Var v;
  v.vt = vt;
  set(v);
  // Var has no move constructor. If the compiler does not build `v` directly in the caller, a real
  // VariantCopy is made and `v` is cleared, so ownership balances either way.
  return v;
}
Var I4(LONG x) { return Make(VT_I4, [&](Var& v) { v.lVal = x; }); }
Var I8(LONGLONG x) { return Make(VT_I8, [&](Var& v) { v.llVal = x; }); }
Var UI1(BYTE x) { return Make(VT_UI1, [&](Var& v) { v.bVal = x; }); }
Var UI8(ULONGLONG x) { return Make(VT_UI8, [&](Var& v) { v.ullVal = x; }); }
Var I2(SHORT x) { return Make(VT_I2, [&](Var& v) { v.iVal = x; }); }
Var R4(float x) { return Make(VT_R4, [&](Var& v) { v.fltVal = x; }); }
Var R8(double x) { return Make(VT_R8, [&](Var& v) { v.dblVal = x; }); }
Var Date(double x) { return Make(VT_DATE, [&](Var& v) { v.date = x; }); }
// Currency is an integer count of ten-thousandths: 125000 stands for 12.5 and -5 for -0.0005.
Var Cy(LONGLONG scaled) { return Make(VT_CY, [&](Var& v) { v.cyVal.int64 = scaled; }); }
// VARIANT_TRUE is -1, all bits set, which is why true converts to -1 as a number and to 255 as a
// byte.
Var Bool(bool x) { return Make(VT_BOOL, [&](Var& v) { v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE; }); }
Var Error(SCODE x) { return Make(VT_ERROR, [&](Var& v) { v.scode = x; }); }
Var Empty() { return Var(); }
Var Null() { return Make(VT_NULL, [](Var&) {}); }
Var Text(const wchar_t* s) { return Make(VT_BSTR, [&](Var& v) { v.bstrVal = SysAllocString(s); }); }

// Serves failure messages only. Text is narrowed character by character, so it reads correctly
// just for ASCII; other types show their raw 64 bits, so a double appears as the integer with the
// same bit pattern.
std::string Describe(const VARIANT& v) {
  if (v.vt == VT_BSTR) {
    std::wstring w(v.bstrVal ? v.bstrVal : L"", SysStringLen(v.bstrVal));
    return "BSTR \"" + std::string(w.begin(), w.end()) + "\"";
  }
  return "vt " + std::to_string(v.vt) + " bits " + std::to_string(v.llVal);
}

// Text is compared by length and then by content, so embedded zeros count and a null BSTR equals
// an empty one. Other types compare all eight bytes of the union: 0.0 and -0.0 differ, objects
// match by address, and a narrow value such as I4(2) matches only if the bytes above it match too.
bool Same(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  if (a.vt == VT_BSTR)
    return SysStringLen(a.bstrVal) == SysStringLen(b.bstrVal) &&
           std::wmemcmp(a.bstrVal ? a.bstrVal : L"", b.bstrVal ? b.bstrVal : L"",
                        SysStringLen(a.bstrVal)) == 0;
  return a.llVal == b.llVal;
}

} // namespace

TEST(Bstr, KeepsLengthEmbeddedZerosAndTerminator) {
  struct Case {
    // A literal with an explicit length, since a scan for the terminator would stop at the zero
    // inside "a\0b" and find one character, not three. The last case counts two units for two
    // characters because wchar_t has 32 bits on Linux; with 16 bits the second would need a
    // surrogate pair.
    const wchar_t* text;
    UINT length;
  } cases[] = {{L"", 0}, {L"Tempo", 5}, {L"a\0b", 3}, {L"\u00e9\U0001F3B9", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    BSTR s = SysAllocStringLen(c.text, c.length);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), c.length);
    EXPECT_EQ(SysStringByteLen(s), c.length * sizeof(OLECHAR));
    EXPECT_EQ(std::wmemcmp(s, c.text, c.length), 0);
    // The terminator lies just past the counted length.
    EXPECT_EQ(s[c.length], L'\0');
    SysFreeString(s);
  }
  BSTR copy = SysAllocString(L"Pan");
  EXPECT_EQ(SysStringLen(copy), 3u);
  SysFreeString(copy);
  // A null source with a length asks for a zero-filled string of that length, to be written later.
  BSTR zeros = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(SysStringLen(zeros), 4u);
  EXPECT_EQ(zeros[0], L'\0');
  SysFreeString(zeros);
  // Null in gives null out, whereas the empty literal above gives a real string of length 0. Both
  // have length 0, so only the pointer tells them apart.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  // 4294967295 characters of four bytes each cannot be expressed as a 32-bit byte length. The
  // request has to be refused before anything is copied, as the source holds a single character.
  EXPECT_EQ(SysAllocStringLen(L"x", std::numeric_limits<UINT>::max()), nullptr);
  SysFreeString(nullptr);
}

// Runs one conversion per row. A range check applies to numbers, so -1 to an unsigned type
// overflows, but a true value becomes 255 in a byte although it counts as -1 elsewhere. Text that
// is not a number is a type mismatch, while a number that does not fit is an overflow.
TEST(Variant, ChangeTypeConvertsAndChecksRange) {
  struct Case {
    const char* what;
    Var source;
    VARTYPE to;
    USHORT flags;
    HRESULT hr;
    // Read only when `hr` is a success; failing rows fill it with Empty().
    Var expected;
  };
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Currency text does the same
  // at its fourth decimal: 0.00005 is half a unit and gives 0, 0.00015 is 1.5 units and gives 2,
  // and 1.23456 is 12345.6 units and gives 12346. Dates count days from 1899-12-30, and the
  // fraction runs forward even when the day is negative: -1.25 is the 29th plus a quarter day,
  // 06:00. In 45351.5729166667 the fraction times 24 is 13.75 hours, 13:45.
  const Case cases[] = {
      {"fits", I4(200), VT_UI1, 0, S_OK, UI1(200)},
      {"too big for a byte", I4(300), VT_UI1, 0, DISP_E_OVERFLOW, Empty()},
      {"negative to unsigned", I4(-1), VT_UI8, 0, DISP_E_OVERFLOW, Empty()},
      {"half to even down", R8(2.5), VT_I4, 0, S_OK, I4(2)},
      {"half to even up", R8(3.5), VT_I4, 0, S_OK, I4(4)},
      {"negative half", R8(-2.5), VT_I2, 0, S_OK, I2(-2)},
      {"real too big", R8(1e10), VT_I4, 0, DISP_E_OVERFLOW, Empty()},
      {"not a number", R8(std::numeric_limits<double>::quiet_NaN()), VT_I4, 0, DISP_E_OVERFLOW,
       Empty()},
      {"real too big for R4", R8(1e300), VT_R4, 0, DISP_E_OVERFLOW, Empty()},
      {"largest unsigned to real", UI8(~0ull), VT_R8, 0, S_OK, R8(18446744073709551615.0)},
      {"largest unsigned to signed", UI8(~0ull), VT_I8, 0, DISP_E_OVERFLOW, Empty()},
      {"true is -1", Bool(true), VT_I4, 0, S_OK, I4(-1)},
      {"true to a byte is all bits", Bool(true), VT_UI1, 0, S_OK, UI1(255)},
      {"non-zero is true", I4(5), VT_BOOL, 0, S_OK, Bool(true)},
      {"zero is false", R8(0.0), VT_BOOL, 0, S_OK, Bool(false)},
      {"bool as number text", Bool(true), VT_BSTR, 0, S_OK, Text(L"-1")},
      {"bool as word", Bool(false), VT_BSTR, VARIANT_ALPHABOOL, S_OK, Text(L"False")},
      {"word to bool", Text(L"tRUE"), VT_BOOL, 0, S_OK, Bool(true)},
      {"number text with spaces", Text(L" 42 "), VT_I4, 0, S_OK, I4(42)},
      {"decimal text rounds", Text(L"1.5"), VT_I4, 0, S_OK, I4(2)},
      {"trailing garbage", Text(L"4x"), VT_I4, 0, DISP_E_TYPEMISMATCH, Empty()},
      {"empty text", Text(L""), VT_I4, 0, DISP_E_TYPEMISMATCH, Empty()},
      {"largest I8 to text", I8(std::numeric_limits<LONGLONG>::max()), VT_BSTR, 0, S_OK,
       Text(L"9223372036854775807")},
      {"smallest I8 from text", Text(L"-9223372036854775808"), VT_I8, 0, S_OK,
       I8(std::numeric_limits<LONGLONG>::min())},
      {"largest UI8 from text", Text(L"18446744073709551615"), VT_UI8, 0, S_OK, UI8(~0ull)},
      {"past UI8 from text", Text(L"18446744073709551616"), VT_UI8, 0, DISP_E_OVERFLOW, Empty()},
      {"huge integer text as real", Text(L"100000000000000000000"), VT_R8, 0, S_OK, R8(1e20)},
      {"real text past a double", Text(L"1e400"), VT_R8, 0, DISP_E_OVERFLOW, Empty()},
      {"real text below a double", Text(L"-1e-400"), VT_R8, 0, S_OK, R8(0.0)},
      {"infinity has no text", R8(std::numeric_limits<double>::infinity()), VT_BSTR, 0,
       DISP_E_OVERFLOW, Empty()},
      {"no words for numbers", Text(L"nan"), VT_R8, 0, DISP_E_TYPEMISMATCH, Empty()},
      {"real to text", R8(0.1), VT_BSTR, 0, S_OK, Text(L"0.1")},
      {"real exponent", R8(1e20), VT_BSTR, 0, S_OK, Text(L"1E+20")},
      {"R4 with seven digits", R4(0.1f), VT_BSTR, 0, S_OK, Text(L"0.1")},
      {"currency to text", Cy(125000), VT_BSTR, 0, S_OK, Text(L"12.5")},
      {"currency negative", Cy(-5), VT_BSTR, 0, S_OK, Text(L"-0.0005")},
      {"text to currency rounds", Text(L"1.23456"), VT_CY, 0, S_OK, Cy(12346)},
      {"currency half to even", Text(L"0.00005"), VT_CY, 0, S_OK, Cy(0)},
      {"currency half to even up", Text(L"0.00015"), VT_CY, 0, S_OK, Cy(2)},
      {"currency too big", Text(L"922337203685478"), VT_CY, 0, DISP_E_OVERFLOW, Empty()},
      {"currency to integer", Cy(25000), VT_I4, 0, S_OK, I4(2)},
      {"integer to currency", I4(-3), VT_CY, 0, S_OK, Cy(-30000)},
      {"date epoch", Date(0), VT_BSTR, 0, S_OK, Text(L"1899-12-30")},
      {"date before epoch", Date(-1.25), VT_BSTR, 0, S_OK, Text(L"1899-12-29 06:00:00")},
      {"date with time", Date(45351.5729166667), VT_BSTR, 0, S_OK,
       Text(L"2024-02-29 13:45:00")},
      {"text to date", Text(L"1900-01-01 12:00:00"), VT_DATE, 0, S_OK, Date(2.5)},
      {"no such day", Text(L"2023-02-30"), VT_DATE, 0, DISP_E_TYPEMISMATCH, Empty()},
      {"date out of range", Date(1e7), VT_BSTR, 0, DISP_E_OVERFLOW, Empty()},
      {"empty is zero", Empty(), VT_I4, 0, S_OK, I4(0)},
      {"empty is empty text", Empty(), VT_BSTR, 0, S_OK, Text(L"")},
      {"null has no value", Null(), VT_I4, 0, DISP_E_TYPEMISMATCH, Empty()},
      {"null stays null", Null(), VT_NULL, 0, S_OK, Null()},
      {"error only to error", Error(E_FAIL), VT_I4, 0, DISP_E_TYPEMISMATCH, Empty()},
      {"error copied", Error(E_FAIL), VT_ERROR, 0, S_OK, Error(E_FAIL)},
      {"to empty", I4(1), VT_EMPTY, 0, DISP_E_TYPEMISMATCH, Empty()},
      {"by-reference target", I4(1), VT_BYREF | VT_I4, 0, DISP_E_BADVARTYPE, Empty()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target starts out owning a string, so a success has to replace it and a failure has to
    // leave it whole.
    Var result = Text(L"untouched");
    const HRESULT hr = VariantChangeType(&result, &c.source, c.flags, c.to);
    EXPECT_EQ(hr, c.hr);
    if (SUCCEEDED(c.hr)) {
      EXPECT_TRUE(Same(result, c.expected)) << Describe(result);
    } else {
      EXPECT_TRUE(Same(result, Text(L"untouched"))) << "a failed conversion changes nothing";
    }
  }
}

// Converts each value to text and back to its own type, with values picked near the limits of what
// the text must carry.
TEST(Variant, ChangeTypeRoundTripsThroughText) {
  // The integers have more digits than a double can hold, so a detour through a real would change
  // them. The lowest currency value is written as a subtraction because its magnitude does not fit
  // a signed 64-bit literal. The first date lies 0.4 seconds before a full minute, since
  // 0.0000046296 of a day is 0.4 seconds.
  const Var values[] = {I8(-1234567890123456789LL), UI8(18446744073709551000ull), R8(-0.000125),
                        R8(6.02214076e23), Cy(-9223372036854775807LL - 1), Bool(true),
                        Date(45351.5729166667 - 0.0000046296), Date(-657434)};
  for (const Var& v : values) {
    SCOPED_TRACE(Describe(v));
    Var text, back;
    ASSERT_EQ(VariantChangeType(&text, &v, 0, VT_BSTR), S_OK);
    ASSERT_EQ(VariantChangeType(&back, &text, 0, v.vt), S_OK) << Describe(text);
    // Date text holds whole seconds, so the fraction of a second is lost and the value may return
    // up to one second, 1/86400 of a day, away.
    if (v.vt == VT_DATE) {
      EXPECT_NEAR(back.date, v.date, 1.0 / 86400);
    } else {
      EXPECT_TRUE(Same(back, v)) << Describe(back);
    }
  }
  // Source and target are the same object here: the number has to be read before the target is
  // overwritten with the new string.
  Var inPlace = I4(17);
  ASSERT_EQ(VariantChangeType(&inPlace, &inPlace, 0, VT_BSTR), S_OK);
  EXPECT_TRUE(Same(inPlace, Text(L"17")));
}

TEST(Variant, CopyAndClearOwnStringsObjectsAndArrays) {
  Var text = Text(L"Chorus");
  Var copy(text);
  // Two owners need two allocations; a shared pointer would be freed twice when both values are
  // cleared.
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_TRUE(Same(copy, text));

  auto counter = com::MakeObject<comtest::Counter>();
  {
    Var object = Make(VT_UNKNOWN, [&](Var& v) {
      // The Var releases the pointer when it is cleared, so it needs a reference of its own
      // besides the one `counter` holds.
      v.punkVal = counter.Get();
      counter->AddRef();
    });
    Var second(object);
    // AddRef returns the new count, which makes it a way to read the count; the Release after it
    // undoes the change.
    EXPECT_EQ(counter->AddRef(), 4u) << "the test, two VARIANTs and this AddRef";
    counter->Release();
  }
  // Both VARIANTs are gone, so the test's own reference and this one remain. A higher number would
  // mean a leaked reference, a lower one a release too many.
  EXPECT_EQ(counter->AddRef(), 2u);
  counter->Release();

  Var array = Make(VT_ARRAY | VT_BSTR,
                   [](Var& v) { v.parray = SafeArrayCreateVector(VT_BSTR, 0, 2); });
  const LONG one = 1;
  // For a BSTR element the string itself is passed, not a pointer to it. The array stores its own
  // copy, so `text` still owns its string.
  ASSERT_EQ(SafeArrayPutElement(array.parray, &one, text.bstrVal), S_OK);
  Var arrayCopy(array);
  ASSERT_NE(arrayCopy.parray, array.parray);
  BSTR element = nullptr;
  // The element comes back as a fresh string that the caller has to free.
  ASSERT_EQ(SafeArrayGetElement(arrayCopy.parray, &one, &element), S_OK);
  EXPECT_EQ(std::wstring(element), L"Chorus");
  SysFreeString(element);

  // Copying a value onto itself must not free the string before it is read.
  Var self = Text(L"same");
  EXPECT_EQ(VariantCopy(&self, &self), S_OK);
  EXPECT_TRUE(Same(self, Text(L"same")));

  // Kept out of Var, whose destructor would fail on the refusal checked below.
  VARIANT bad{};
  bad.vt = VT_BYREF | VT_I4;
  Var target = I4(3);
  // The source type has to be checked before the target is cleared, or the old value 3 would be
  // lost.
  EXPECT_EQ(VariantCopy(&target, &bad), DISP_E_BADVARTYPE);
  EXPECT_TRUE(Same(target, I4(3)));
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

// A bare VT_BYREF is an untyped pointer that can be copied and cleared, unlike the VT_BYREF |
// VT_I4 refused in the test above. It is accepted neither as the source nor as the target of a
// conversion.
TEST(Variant, ByReferencePointerIsCopiedAndClearedWithoutOwnership) {
  int owned = 7;
  VARIANT pointer{};
  pointer.vt = VT_BYREF;
  pointer.byref = &owned;
  // At the end of the test this Var clears the borrowed pointer as well, which is harmless for a
  // local variable only because clearing frees nothing.
  Var copy = I4(1);
  ASSERT_EQ(VariantCopy(&copy, &pointer), S_OK);
  EXPECT_EQ(copy.vt, VT_BYREF);
  EXPECT_EQ(copy.byref, &owned);
  // Clearing forgets the pointer and frees nothing behind it.
  EXPECT_EQ(VariantClear(&pointer), S_OK);
  EXPECT_EQ(pointer.vt, VT_EMPTY);
  EXPECT_EQ(owned, 7);
  Var converted = I4(2);
  EXPECT_EQ(VariantChangeType(&converted, &copy, 0, VT_I4), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantChangeType(&converted, &converted, 0, VT_BYREF), DISP_E_BADVARTYPE);
  EXPECT_TRUE(Same(converted, I4(2)));
}

TEST(SafeArray, VectorOfFlagsWithBoundsAndAccess) {
  SAFEARRAY* flags = SafeArrayCreateVector(VT_BOOL, 0, 16);
  ASSERT_NE(flags, nullptr);
  EXPECT_EQ(SafeArrayGetDim(flags), 1u);
  // VARIANT_BOOL takes 16 bits, not the one byte of a C++ bool.
  EXPECT_EQ(SafeArrayGetElemsize(flags), 2u);
  VARTYPE vt = 0;
  ASSERT_EQ(SafeArrayGetVartype(flags, &vt), S_OK);
  EXPECT_EQ(vt, VT_BOOL);
  LONG lower = -1, upper = -1;
  ASSERT_EQ(SafeArrayGetLBound(flags, 1, &lower), S_OK);
  ASSERT_EQ(SafeArrayGetUBound(flags, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 15);
  // Dimensions are numbered from 1, so a vector has no dimension 2.
  EXPECT_EQ(SafeArrayGetUBound(flags, 2, &upper), DISP_E_BADINDEX);

  const VARIANT_BOOL on = VARIANT_TRUE;
  // Sixteen elements from 0 end at 15; 16 is the first index out of range.
  const LONG last = 15, past = 16;
  EXPECT_EQ(SafeArrayPutElement(flags, &last, &on), S_OK);
  EXPECT_EQ(SafeArrayPutElement(flags, &past, &on), DISP_E_BADINDEX);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(flags, &data), S_OK);
  const auto* values = static_cast<const VARIANT_BOOL*>(data);
  EXPECT_EQ(values[0], VARIANT_FALSE) << "new arrays are zeroed";
  EXPECT_EQ(values[15], VARIANT_TRUE);
  // Access holds a lock on the array, and destroying it now would leave `data` dangling. The array
  // survives the refusal, and one unaccess lifts the lock; another has no lock left to lift and is
  // an error.
  EXPECT_EQ(SafeArrayDestroy(flags), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(flags), S_OK);
  EXPECT_EQ(SafeArrayUnaccessData(flags), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(flags), S_OK);

  // The upper bound is the lower bound plus the count minus one: 10 + 0 - 1 = 9.
  SAFEARRAY* shifted = SafeArrayCreateVector(VT_UI1, 10, 0);
  ASSERT_NE(shifted, nullptr);
  ASSERT_EQ(SafeArrayGetUBound(shifted, 1, &upper), S_OK);
  EXPECT_EQ(upper, 9) << "an empty array ends before it starts";
  EXPECT_EQ(SafeArrayDestroy(shifted), S_OK);

  // Each bound gives the element count first and the lower index second, so this asks for two by
  // two elements from 0.
  const SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
  EXPECT_EQ(SafeArrayCreate(VT_I4, 2, two), nullptr) << "only one dimension";
  EXPECT_EQ(SafeArrayCreateVector(VT_UNKNOWN, 0, 1), nullptr) << "no object arrays";
}

// Fills an array of VARIANTs with a string and an object, copies the whole array, and then checks
// that each array owns its elements separately.
TEST(SafeArray, VariantElementsAreOwnedCopiedAndFreed) {
  auto counter = com::MakeObject<comtest::Counter>();
  {
    Var list = Make(VT_ARRAY | VT_VARIANT,
                    [](Var& v) { v.parray = SafeArrayCreateVector(VT_VARIANT, 0, 3); });
    ASSERT_NE(list.parray, nullptr);
    EXPECT_EQ(SafeArrayGetElemsize(list.parray), sizeof(VARIANT));
    const LONG first = 0, second = 1, past = 3;
    const Var text = Text(L"{GUID}");
    // Variant elements are passed by pointer and copied in, so `text` and `object` keep their own
    // contents.
    ASSERT_EQ(SafeArrayPutElement(list.parray, &first, &text), S_OK);
    const Var object = Make(VT_UNKNOWN, [&](Var& v) {
      v.punkVal = counter.Get();
      counter->AddRef();
    });
    ASSERT_EQ(SafeArrayPutElement(list.parray, &second, &object), S_OK);
    EXPECT_EQ(SafeArrayPutElement(list.parray, &past, &text), DISP_E_BADINDEX);

    Var copy(list);
    ASSERT_NE(copy.parray, list.parray);
    // A plain VARIANT, so the copy received in it has to be cleared by hand before it is filled
    // again.
    VARIANT element;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &first, &element), S_OK);
    EXPECT_TRUE(Same(element, text));
    EXPECT_NE(element.bstrVal, text.bstrVal) << "a deep copy";
    EXPECT_EQ(VariantClear(&element), S_OK);
    const LONG third = 2;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, &third, &element), S_OK);
    EXPECT_EQ(element.vt, VT_EMPTY) << "new elements are empty";
    EXPECT_EQ(counter->AddRef(), 5u) << "the test, the object, both arrays and this AddRef";
    counter->Release();
  }
  EXPECT_EQ(counter->AddRef(), 2u) << "destroying the arrays released their elements";
  counter->Release();
}

// Only the counting of references is exercised for VT_DISPATCH: Counter has no IDispatch methods,
// so its pointer goes in through punkVal and nothing is called through it but AddRef and Release.
TEST(Variant, DispatchValuesAreObjectsThatCopyClearAndDoNotConvert) {
  auto counter = com::MakeObject<comtest::Counter>();
  {
    Var object = Make(VT_DISPATCH, [&](Var& v) {
      v.punkVal = counter.Get();
      counter->AddRef();
    });
    Var second(object);
    EXPECT_EQ(counter->AddRef(), 4u) << "the test, two VARIANTs and this AddRef";
    counter->Release();
    Var text;
    EXPECT_EQ(VariantChangeType(&text, &object, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
    Var target = I4(1);
    // A mismatch, not a bad type as for VT_BYREF: the type is a supported one, but a number cannot
    // become an object.
    EXPECT_EQ(VariantChangeType(&target, &target, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
  }
  EXPECT_EQ(counter->AddRef(), 2u);
  counter->Release();
  EXPECT_TRUE(com::IsSupportedVarType(VT_DISPATCH));
  EXPECT_FALSE(com::IsSupportedVarType(VT_ARRAY | VT_DISPATCH)) << "no object arrays";
}
