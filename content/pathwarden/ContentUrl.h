#pragma once
// The two content URL schemes: "x-nerb://kind[.GUID]/path[?query][#fragment]" for what comes out
// of an installed package or the bookkeeping files, "x-nerblib://navigator/page[?query]" for the
// built-in navigator pages. The parse functions split such a URL into its parts; the query
// lookup and the relative-URL rule serve the protocol and the view.

#include "content/navigation/CPackageAccess.h"
#include "content/pathwarden/ContentSchemeNames.h"
#include "platform/com/HResult.h"

#include <string>
#include <string_view>

struct IAssetshelf;

namespace pathwarden {

/// The scheme classes of ClassifyContentScheme.
enum class ContentScheme : int { None = 0, Nerb = 1, NerbLib = 2 };

/// The result the URL layer takes for "do the default work".
inline constexpr HRESULT INET_E_DEFAULT_ACTION = MakeHResult(0x800C0011);

/// The parts of a content URL. The member path uses '\' between folders as package members
/// are named; the folder stays a path of this system ('/').
struct ContentUrlParts {
  std::string path;         ///< x-nerb: the member path; x-nerblib: the page name
  std::string folder;       ///< the package's installed folder, or the resource library's
  std::string packageGuid;  ///< the package GUID (the default package's when the URL has none)
  std::string contentFile;  ///< the package's configuration file
  std::string kind;         ///< the host up to its first '.', or "navigator"
};

/// The scheme class of `url` by exact, case-sensitive prefix; `schemeName` receives the
/// scheme's name when it is one of the two. [any thread]
ContentScheme ClassifyContentScheme(std::string_view url, std::string* schemeName = nullptr);

/// `text` with every "%XY" of two hex digits replaced by its byte. [any thread]
std::string PercentUnescape(std::string_view text);

/// Splits an x-nerb URL and looks its package up. 0 when it splits and the package is listed,
/// 1 when it does not split, else the lookup's non-zero result (folder and content file
/// empty). Parts the parse does not reach keep the caller's values. Runs under the module-wide
/// URL parse lock, which also serialises the use of `access`. [any thread]
HRESULT ParseNerbURL(const std::string& url, ContentUrlParts& parts, navigation::CPackageAccess* access);

/// Splits a navigator URL. 0 when the page exists in the resource library, 1 when the URL holds
/// no "navigator/" or the page is unknown, E_FAIL without a resource library. [any thread]
HRESULT ParseNavigatorURL(const std::string& url, ContentUrlParts& parts, IAssetshelf* assetshelf);

/// ParseNavigatorURL for x-nerblib URLs, ParseNerbURL for every other URL.
HRESULT ParseContentURL(const std::string& url, ContentUrlParts& parts, navigation::CPackageAccess* access,
                        IAssetshelf* assetshelf);

/// The unescaped value of the first query pair named `key` (case-blind), stripped of blanks
/// and quotes at both ends. False, `value` untouched, when the URL has no such pair. [any thread]
bool GetQueryValue(std::string_view key, std::string_view url, std::string& value);

/// Resolves `relative` against the page `base`: a GUID-less x-nerb URL takes the base page's
/// package GUID, a "file://" URL that wraps an x-nerb URL becomes that URL. S_OK with
/// `combined`; S_FALSE when the base page does not parse; INET_E_DEFAULT_ACTION when the
/// ordinary rules of URLs apply (a navigator base page, any other URL).
HRESULT CombineXNerbUrl(const std::string& base, const std::string& relative, navigation::CPackageAccess* access,
                        std::string& combined);

/// `url` with the package GUID of its host written as the package list lists it, for URLs whose
/// host a browser engine lower-cased; an x-nerb URL whose GUID matches no listed one, or any
/// other URL, comes back unchanged. [one thread at a time with `access`]
std::string WithListedGuidCase(const std::string& url, navigation::CPackageAccess& access);

} // namespace pathwarden
