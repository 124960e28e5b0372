/*
 * Builds the package details by text replacement: LoadHtmlResource fetches a template, then
 * FillPackageDetails and FillPrintRights read the package and swap the "Nerb:" placeholders for
 * escaped values. Each filler reads the purchase and public domain flags for itself and edits the
 * caller's string in place. A value that cannot be read turns into a fallback or an empty text,
 * since neither filler reports an error to its caller.
 */
#include "content/pages/library/PackageDetails.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/ILibraryPackage.h"
#include "content/navigation/BstrText.h"
#include "content/pages/TextReplace.h"
#include "content/pages/library/MarkupEscape.h"
#include "content/pages/library/PackageProperties.h"
#include "content/resources/IAssetshelf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComRuntime.h"
#include "shared/markup/HtmlEscape.h"
#include "shared/settings/Settings.h"

#include <array>
#include <utility>

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr char kDefaultThumbnail[] = "x-nerblib://navigator/defaultPackageThumb.png";

// A failed lookup gives an empty address, which the thumbnail code takes as a reason to keep the
// default image.
std::string ServerUrl(ICrateshelfAccess& library, const std::string& code) {
  OwnedBstr url;
  return SUCCEEDED(library.GetServerURL(OwnedBstr(code).Get(), url.Out())) ? url.Text() : std::string();
}

std::string Localized(const PackageDetailSources& sources, const std::string& text) {
  return sources.localize ? sources.localize(text) : text;
}

} // namespace

std::string LoadHtmlResource(const std::string& name) {
  com::ComPtr<IAssetshelf> resources;
  OwnedBstr html;
  if (FAILED(com::CreateInstance(resources::kClsidResources, resources)) || !resources ||
      FAILED(resources->GetHTMLResourceByName(OwnedBstr(name).Get(), FALSE, html.Out())))
    return {};
  std::string text = html.Text();
  // A resource library that keeps the mark anyway must not put it into the page.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

void FillPackageDetails(ILibraryPackage& package, const PackageDetailSources& sources, std::string& html) {
  const std::string guid = ReadPackageText([&](BSTR* out) { return package.GetGUID(out); });
  std::string title = ReadPackageText([&](BSTR* out) { return package.GetPackageTitleAppendFormat(out); });
  if (title.empty()) title = ReadPackageText([&](BSTR* out) { return package.GetPackageTitle(out); });
  // Done before the summary falls back to the title, so with this setting on, a package without a
  // summary shows the GUID there too.
  if (settings::IsPackageGUIDShownInDetails()) title += " " + guid;

  const std::string instruments = ReadDisplayProperty(package, &ILibraryPackage::GetInstrument);
  const std::string authors = ReadDisplayProperty(package, &ILibraryPackage::GetAuthor);
  const std::string artists = ReadDisplayProperty(package, &ILibraryPackage::GetArtist);
  std::string summary = ReadDisplayProperty(package, &ILibraryPackage::GetSummary);
  if (summary == kNotAvailable) summary = title;
  const std::string publisher = ReadDisplayProperty(package, &ILibraryPackage::GetPublisher);
  const std::string copyright = ReadDisplayProperty(package, &ILibraryPackage::GetCopyright);

  const bool purchased = ReadPackageFlag(package, &ILibraryPackage::IsPurchased);
  const bool publicDomain = ReadPackageFlag(package, &ILibraryPackage::IsPublicDomain);

  const std::string code = ReadPackageText([&](BSTR* out) { return package.GetPackageCode(out); });
  std::string price = kNotAvailable;
  // A public domain package is not priced and shows "N/A"; so does a package whose price comes
  // back empty.
  if (!publicDomain) {
    std::string asked = sources.askPrice ? sources.askPrice(code)
                                         : ReadPackageText([&](BSTR* out) { return package.GetPriceFromServer(out); });
    if (!asked.empty()) price = std::move(asked);
  }

  // Public domain is tested first, so a package with both flags reads "Public Domain".
  std::string access = publicDomain ? "Public Domain" : purchased ? "Full" : "Preview";
  LONG installed = 0;
  // The suffix needs a successful answer of 0, giving for instance "Preview (not installed)";
  // without a library or after a failed call the text says nothing about installation.
  if (sources.library && SUCCEEDED(sources.library->IsInstalled(OwnedBstr(guid).Get(), &installed)) && installed == 0)
    access += " (not installed)";

  // The default image stays unless the server address is known, a probe is set and the probe
  // accepts the address with the code appended.
  std::string thumbnail = kDefaultThumbnail;
  if (sources.library)
    if (const std::string base = ServerUrl(*sources.library, "PackageThumbnail"); !base.empty())
      if (const std::string candidate = base + code; sources.urlAnswersOk && sources.urlAnswersOk(candidate))
        thumbnail = candidate;

  if (html.empty()) return;
  // Holds pointers to the locals above instead of copies, so these must stay alive and unchanged
  // until the loop has run.
  const std::array<std::pair<const char*, const std::string*>, 10> values{{
      {"Nerb:Summary?", &summary},
      {"Nerb:Title?", &title},
      {"Nerb:Keyword[@ClassificationCode='Instrument']?", &instruments},
      {"Nerb:Author?", &authors},
      {"Nerb:Artist?", &artists},
      {"Nerb:AccessRights?", &access},
      {"Nerb:Publisher?", &publisher},
      {"Nerb:CopyrightNotice/Nerb:CopyrightClause?", &copyright},
      {"Nerb:Price?", &price},
      {"Nerb:Thumbnail?", &thumbnail},
  }};
  for (const auto& [placeholder, value] : values) ReplaceAll(html, placeholder, markup::EscapeHtml(*value));
}

void FillPrintRights(ILibraryPackage& package, const PackageDetailSources& sources, const std::string& scriptFunction,
                     std::string& html) {
  const bool purchased = ReadPackageFlag(package, &ILibraryPackage::IsPurchased);
  const bool publicDomain = ReadPackageFlag(package, &ILibraryPackage::IsPublicDomain);
  // Stays empty for a purchased package when there is no library, so the placeholder then vanishes
  // from the page.
  std::string text;
  if (publicDomain) {
    text = markup::EscapeHtml(Localized(sources, "unlimited"));
  } else if (!purchased) {
    text = markup::EscapeHtml(Localized(sources, "limited access"));
  } else if (sources.library) {
    const std::string code = ReadPackageText([&](BSTR* out) { return package.GetPackageCode(out); });
    std::string link = ServerUrl(*sources.library, "AddPrintToCart");
    // The code goes in before escaping, so its characters are escaped together with the address.
    ReplaceAll(link, "%s", code);
    // With "addToCart" the attribute decodes to javascript:addToCart('link'). The link is escaped
    // for the script first and for HTML second, because the browser undoes the HTML escaping
    // before it runs the script; a "<" in the link arrives there as \x3c. Without a function name
    // the address itself is the target.
    const std::string href = scriptFunction.empty()
                                 ? markup::EscapeHtml(link)
                                 : markup::EscapeHtml("javascript:" + scriptFunction + "('") + EscapeScriptInAttribute(link) +
                                       markup::EscapeHtml("')");
    text = " - <a href = \"" + href + "\"><i>" + markup::EscapeHtml(Localized(sources, "Buy more...")) + "</i></a>";
  }
  ReplaceAll(html, "Nerb:PrintRights?", text);
}

} // namespace pages
