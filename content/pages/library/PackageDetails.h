#pragma once
// The package details of the package panel and of the library page's details row: the
// resource library's "PackageInfo.html" with its placeholders filled from the package library.
// Catalogue values are HTML-escaped as they go in, so the template's markup is the only
// markup. [UI thread: the thumbnail probe blocks]

#include "content/pages/library/PackageProperties.h"

#include <functional>
#include <string>

struct ICrateshelfAccess;
struct ILibraryPackage;

namespace pages {

/// What the details are filled from besides the package.
struct PackageDetailSources {
  /// The package library: installed state and server addresses; null: neither is known.
  ICrateshelfAccess* library = nullptr;
  /// Whether an address answers HTTP 200 (the thumbnail probe).
  std::function<bool(const std::string& url)> urlAnswersOk;
  /// The translation of one of our texts (the text itself when there is none).
  std::function<std::string(const std::string& text)> localize;
  /// The price of a package code; none: the package asks for it itself (GetPriceFromServer).
  std::function<std::string(const std::string& code)> askPrice;
};

/// The page `name` of the resource library without its byte-order mark; empty when the
/// resource library or the page is missing.
std::string LoadHtmlResource(const std::string& name);

/// Fills the details placeholders of `html` ("Nerb:Title?", "Nerb:Price?" ...) from `package`.
void FillPackageDetails(ILibraryPackage& package, const PackageDetailSources& sources, std::string& html);

/// Fills "Nerb:PrintRights?" of `html`: limited or unlimited access, or for a purchased package
/// a link to buy more print rights, run through the page function `scriptFunction` when that
/// is not empty.
void FillPrintRights(ILibraryPackage& package, const PackageDetailSources& sources, const std::string& scriptFunction,
                     std::string& html);

} // namespace pages
