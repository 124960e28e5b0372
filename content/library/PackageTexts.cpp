/*
 * Converts between package property values and UTF-16 strings, and derives sort names and book
 * keys from them. MakeStringArray builds arrays of string variants, and ReadStringArray and
 * JoinStringArray read them back through ReadVariantTexts. The functions share no state and return
 * new strings or arrays.
 */
#include "content/library/PackageTexts.h"

#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"

#include <new>

namespace library {

namespace {

bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\v' ||
         unit == u'\f';
}

// The result is a view into the caller's text, so that text must outlive it.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

} // namespace

// Only U+0020 separates the parts, while trimming takes tabs and line breaks too. "Ann  Lee" with
// two spaces splits at the second one and gives "Lee Ann".
std::u16string MakeSortableName(std::u16string_view name) {
  const std::size_t space = name.rfind(u' ');
  if (space == std::u16string_view::npos) {
    return std::u16string(name);
  }
  std::u16string sortable(Trimmed(name.substr(space + 1)));
  sortable += u' ';
  sortable += Trimmed(name.substr(0, space));
  return sortable;
}

std::vector<std::u16string> ReadStringArray(const VARIANT& value) {
  // The tag must match exactly. A value that MakeStringArray tagged VT_ARRAY|VT_VARIANT gives an
  // empty list here, though ReadVariantTexts can read its array.
  if (value.vt != (VT_ARRAY | VT_BSTR)) {
    return {};
  }
  return ReadVariantTexts(value.parray);
}

std::vector<std::u16string> ReadVariantTexts(SAFEARRAY* array) {
  std::vector<std::u16string> strings;
  LONG lower = 0;
  LONG upper = -1;
  if (array == nullptr || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper))) {
    return strings;
  }
  // Both bounds are inclusive: 0 to 2 makes 3 elements, and an empty array, 0 to -1, makes 0.
  const LONG count = upper - lower + 1;
  strings.reserve(static_cast<std::size_t>(count));
  // An array of variants is read where it lies: a copy of each element would copy its string
  // once more, which the catalogue's list of every package makes per package.
  void* data = nullptr;
  if (lower == 0 && (array->fFeatures & FADF_VARIANT) != 0 && SUCCEEDED(SafeArrayAccessData(array, &data))) {
    const auto* elements = static_cast<const VARIANT*>(data);
    try {
      for (LONG index = 0; index < count; ++index) {
        // An element that is no string becomes an empty text, so the later ones keep their
        // positions.
        strings.push_back(elements[index].vt == VT_BSTR ? FromBstr(elements[index].bstrVal) : std::u16string());
      }
    } catch (...) {
      // The lock has to be released on this path too, as a locked array cannot be destroyed by its
      // owner.
      SafeArrayUnaccessData(array);
      throw;
    }
    SafeArrayUnaccessData(array);
    return strings;
  }
  for (LONG index = 0; index < count; ++index) {
    VARIANT element{};
    if (SUCCEEDED(SafeArrayGetElement(array, &index, &element))) {
      strings.push_back(element.vt == VT_BSTR ? FromBstr(element.bstrVal) : std::u16string());
      // SafeArrayGetElement hands out a copy with its own string, which has to be freed here.
      VariantClear(&element);
    }
  }
  return strings;
}

std::u16string JoinStringArray(const VARIANT& value, std::u16string_view separator) {
  std::u16string joined;
  bool first = true;
  for (const std::u16string& text : ReadStringArray(value)) {
    // A flag is used because the first text may be empty: "" and "x" joined with ", " must give ",
    // x".
    if (!first) {
      joined += separator;
    }
    joined += text;
    first = false;
  }
  return joined;
}

// For "ab_cd_ef" the underscores are at 2 and 5, so the 2 units from index 3, "cd", are returned.
// Two adjacent underscores give an empty key.
std::u16string BookKeyFromPackageCode(std::u16string_view code) {
  const std::size_t first = code.find(u'_');
  if (first == std::u16string_view::npos || first + 1 >= code.size()) {
    return {};
  }
  const std::size_t second = code.find(u'_', first + 1);
  if (second == std::u16string_view::npos) {
    return {};
  }
  return std::u16string(code.substr(first + 1, second - first - 1));
}

// The caller owns the returned value and must clear it to free the array and its strings.
VARIANT MakeStringArray(const std::vector<std::u16string>& strings, VARTYPE tag) {
  // The elements are variants, as readers of these arrays expect; the tag names the strings.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(strings.size()));
  if (array == nullptr) {
    throw std::bad_alloc();
  }
  for (LONG index = 0; index < static_cast<LONG>(strings.size()); ++index) {
    VARIANT element{};
    element.vt = VT_BSTR;
    OwnedBstr text(strings[static_cast<std::size_t>(index)]);
    element.bstrVal = text.Get();
    // SafeArrayPutElement stores a copy of the string, so OwnedBstr can free its own at the end of
    // each round.
    if (FAILED(SafeArrayPutElement(array, &index, &element))) {
      SafeArrayDestroy(array);
      throw std::bad_alloc();
    }
  }
  VARIANT value{};
  value.vt = tag;
  value.parray = array;
  return value;
}

} // namespace library
