/*
 * Turns the results of package getters into display values, replacing a failed read by a fallback
 * text or false.
 */
#include "content/pages/library/PackageProperties.h"

#include "content/library/LibraryText.h"
#include "content/library/PackageTexts.h"

namespace pages {

std::string VariantToDisplayText(const VARIANT& value, const std::string& separator, const std::string& missing) {
  if (value.vt == VT_EMPTY) return missing;
  if ((value.vt & VT_ARRAY) == 0) return {};
  std::string joined;
  // A flag, not joined.empty(), decides on the separator, so an empty first text keeps its place:
  // "" and "A" give ",A".
  bool first = true;
  for (const std::u16string& text : library::ReadVariantTexts(value.parray)) {
    if (!first) joined += separator;
    joined += library::Utf8(text);
    first = false;
  }
  return joined.empty() ? missing : joined;
}

std::string ReadDisplayProperty(ILibraryPackage& package, HRESULT (ILibraryPackage::*read)(VARIANT*)) {
  VARIANT value;
  VariantInit(&value);
  const std::string text = SUCCEEDED((package.*read)(&value)) ? VariantToDisplayText(value, ",", kNotAvailable) : kNotAvailable;
  // Runs after a failed read too, which VariantInit makes possible; `text` already holds its own
  // copy.
  VariantClear(&value);
  return text;
}

bool ReadPackageFlag(ILibraryPackage& package, HRESULT (ILibraryPackage::*read)(LONG*)) {
  LONG flag = 0;
  return SUCCEEDED((package.*read)(&flag)) && flag != 0;
}

} // namespace pages
