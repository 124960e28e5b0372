#include "content/pathwarden/templates/PackageRows.h"

#include "content/library/ILibraryPackage.h"
#include "content/library/LibraryText.h"
#include "content/library/PackageTexts.h"
#include "content/pathwarden/templates/ScriptDataBlock.h"

#include <optional>

namespace pathwarden {

namespace {

constexpr char16_t kNoAuthor[] = u"N/A";
constexpr char16_t kLibraryViewLink[] =
    u"x-nerblib://navigator/catalog/LibraryView.html?handle=full_content&filter=all&contenttype=all&packguid=";

} // namespace

std::optional<std::u16string> ReadPackageText(ILibraryPackage& package, HRESULT (ILibraryPackage::*getter)(BSTR*)) {
  BSTR text = nullptr;
  std::optional<std::u16string> value;
  if (SUCCEEDED((package.*getter)(&text))) value = library::FromBstr(text);
  SysFreeString(text);
  return value;
}

std::u16string JoinAuthorList(const VARIANT& authors) {
  if (authors.vt == VT_EMPTY) return kNoAuthor;
  if (authors.vt != (VT_ARRAY | VT_BSTR)) return {};
  const std::u16string joined = library::JoinStringArray(authors, u",");
  return joined.empty() ? std::u16string(kNoAuthor) : joined;
}

bool AppendPackageRow(ScriptDataBlock& block, ILibraryPackage& package) {
  const std::optional<std::u16string> title = ReadPackageText(package, &ILibraryPackage::GetPackageTitleAppendFormat);
  if (!title) return false;
  VARIANT authors;
  VariantInit(&authors);
  if (FAILED(package.GetAuthor(&authors))) {
    VariantClear(&authors);
    VariantInit(&authors);
  }
  const std::u16string authorText = JoinAuthorList(authors);
  VariantClear(&authors);
  const std::optional<std::u16string> guid = ReadPackageText(package, &ILibraryPackage::GetGUID);
  if (!guid) return false;
  block.AppendText(kLibraryViewLink + *guid);
  block.AppendText(*title);
  block.AppendText(authorText);
  return true;
}

void AppendRecentRow(ScriptDataBlock& block, ILibraryPackage& package) {
  const std::u16string title = ReadPackageText(package, &ILibraryPackage::GetPackageTitleAppendFormat).value_or(u"");
  std::optional<std::u16string> link = ReadPackageText(package, &ILibraryPackage::GetFirstPageURL);
  if (!link) return;
  if (link->empty()) {
    const std::optional<std::u16string> code = ReadPackageText(package, &ILibraryPackage::GetPackageCode);
    if (!code) return;
    // The code is escaped for the script's quoted string, so it stays one argument.
    link = u"javascript:OnPreviewUninstalled('" + ScriptDataBlock::EscapeValue(*code) + u"');";
  }
  block.AppendText(*link);
  block.AppendText(title);
  block.AppendText(u"Play");
}

} // namespace pathwarden
