/*
 * Turns content URLs into package lookups and rewrites URLs so that they name a package. Both
 * parsers unescape the whole URL before they split it, whereas the query lookup and the two
 * rewriting functions search the text as given. CombineXNerbUrl goes through ParseNerbURL for the
 * base page's GUID, so it takes the parse lock too. The lookups go to the caller's bookkeeping
 * access or resource library, and the lock is the one state kept between calls.
 */
#include "content/pathwarden/ContentUrl.h"

#include "content/pathwarden/AsciiCase.h"
#include "content/navigation/BstrText.h"
#include "content/resources/IAssetshelf.h"

#include <algorithm>
#include <mutex>

namespace pathwarden {
namespace {

/// Serialises every x-nerb parse of the module, and with it the bookkeeping lookups.
std::mutex& UrlParseLock() {
  // Built on first use, which C++ makes thread-safe. The mutex is not recursive, so nothing called
  // while it is held may parse an x-nerb URL again.
  static std::mutex lock;
  return lock;
}

// Gives -1 for a non-digit because 0 is a valid digit value; callers must test for >= 0.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A text shorter than the prefix simply compares unequal, since substr clamps the length.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

/// The member path as the sources take it: '\' between folders, no leading '\', no fragment.
void NormalisePath(std::string& path) {
  // Slashes are turned first, so one test finds the leading separator in either form. Only one is
  // dropped, and the cut is at the last '#': "/a/b#x" becomes "a\b".
  std::replace(path.begin(), path.end(), '/', '\\');
  if (!path.empty() && path.front() == '\\') path.erase(0, 1);
  if (const auto hash = path.rfind('#'); hash != std::string::npos) path.erase(hash);
}

std::string_view TrimQuotesAndBlanks(std::string_view text) {
  const auto isTrimmed = [](char c) { return c == ' ' || c == '"' || c == '\''; };
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

} // namespace

ContentScheme ClassifyContentScheme(std::string_view url, std::string* schemeName) {
  if (StartsWith(url, kNerbPrefix)) {
    if (schemeName) *schemeName = kNerbScheme;
    return ContentScheme::Nerb;
  }
  if (StartsWith(url, kNerbLibPrefix)) {
    if (schemeName) *schemeName = kNerbLibScheme;
    return ContentScheme::NerbLib;
  }
  return ContentScheme::None;
}

std::string PercentUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An incomplete or non-hex escape falls through and is copied as it stands. "%41" gives 4 * 16
    // + 1 = 65, 'A'; the result is not scanned again, so "%2541" yields "%41".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

HRESULT ParseNerbURL(const std::string& url, ContentUrlParts& parts, navigation::CPackageAccess* access) {
  std::lock_guard<std::mutex> guard(UrlParseLock());
  const std::string text = PercentUnescape(url);
  HRESULT result = 1;
  // A missing "://" is carried along as npos, so one test of the slash covers both failures and
  // the result stays 1.
  const auto schemeEnd = text.find("://");
  const auto hostStart = schemeEnd == std::string::npos ? schemeEnd : schemeEnd + 3;
  const auto slash = hostStart == std::string::npos ? hostStart : text.find('/', hostStart);
  if (slash != std::string::npos) {
    const auto dot = text.find('.', hostStart);
    const bool hasGuid = dot != std::string::npos && dot < slash;
    parts.kind = text.substr(hostStart, (hasGuid ? dot : slash) - hostStart);
    parts.packageGuid = hasGuid ? text.substr(dot + 1, slash - dot - 1) : std::string();
    // A query is not split off here, so it stays in the path.
    parts.path = text.substr(slash);
    if (parts.packageGuid.empty() && access) access->GetDefaultPackageGuid(parts.packageGuid);
    parts.folder.clear();
    parts.contentFile.clear();
    result = access ? access->GetPackageEntry(parts.packageGuid, parts.folder, parts.contentFile) : E_FAIL;
    // A failed lookup may have filled one of the two, so both are emptied again.
    if (result != S_OK) {
      parts.folder.clear();
      parts.contentFile.clear();
    }
  }
  NormalisePath(parts.path);
  return result;
}

HRESULT ParseNavigatorURL(const std::string& url, ContentUrlParts& parts, IAssetshelf* assetshelf) {
  static constexpr std::string_view kNavigator = "navigator/";
  const std::string text = PercentUnescape(url);
  parts.folder.clear();
  parts.packageGuid.clear();
  parts.contentFile.clear();
  const auto found = text.find(kNavigator);
  if (found == std::string::npos) return 1;
  parts.kind = "navigator";
  const auto nameStart = found + kNavigator.size();
  const auto query = text.find('?', nameStart);
  // The name ends at the '?' or runs to the end: "navigator/home.htm?x=1" gives "home.htm". Path
  // and kind are already set when a later step fails.
  parts.path = text.substr(nameStart, query == std::string::npos ? std::string::npos : query - nameStart);
  if (!assetshelf) return E_FAIL;
  navigation::OwnedBstr name(parts.path);
  LONG exists = 0;
  // A failed query counts as an unknown page.
  if (FAILED(assetshelf->ResourceExists(name.Get(), &exists)) || !exists) return 1;
  navigation::OwnedBstr modulePath;
  assetshelf->GetAssetshelfModulePath(modulePath.Out());
  parts.folder = modulePath.Text();
  return S_OK;
}

HRESULT ParseContentURL(const std::string& url, ContentUrlParts& parts, navigation::CPackageAccess* access,
                        IAssetshelf* assetshelf) {
  if (ClassifyContentScheme(url) == ContentScheme::NerbLib) return ParseNavigatorURL(url, parts, assetshelf);
  return ParseNerbURL(url, parts, access);
}

bool GetQueryValue(std::string_view key, std::string_view url, std::string& value) {
  const auto question = url.find('?');
  if (question == std::string_view::npos) return false;
  std::size_t start = question + 1;
  // A last pair without '&' ends at url.size(), so the next start lies one past it and ends the
  // loop.
  while (start <= url.size()) {
    const auto end = std::min(url.find('&', start), url.size());
    const std::string_view pair = url.substr(start, end - start);
    // The strict size test keeps the look at the '=' in range; "key=" still matches and gives an
    // empty value.
    if (pair.size() > key.size() && pair[key.size()] == '=' &&
        EqualsIgnoringCase(pair.substr(0, key.size()), key)) {
      // Unescaping comes after the split, so "%26" in a value does not end the pair, and before
      // trimming, so "%22" quotes are stripped too. The named string keeps the trimmed view's text
      // alive.
      const std::string unescaped = PercentUnescape(pair.substr(key.size() + 1));
      value = std::string(TrimQuotesAndBlanks(unescaped));
      return true;
    }
    start = end + 1;
  }
  return false;
}

HRESULT CombineXNerbUrl(const std::string& base, const std::string& relative, navigation::CPackageAccess* access,
                        std::string& combined) {
  if (ClassifyContentScheme(base) == ContentScheme::NerbLib) return INET_E_DEFAULT_ACTION;
  static constexpr std::string_view kFilePrefix = "file://";
  if (StartsWith(relative, kFilePrefix)) {
    std::string_view rest = std::string_view(relative).substr(kFilePrefix.size());
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) rest.remove_prefix(1);
    const std::string unescaped = PercentUnescape(rest);
    if (StartsWith(unescaped, kNerbPrefix) || StartsWith(unescaped, "x-nerb|//")) {
      combined = kNerbPrefix + unescaped.substr(std::string_view(kNerbPrefix).size());
      return S_OK;
    }
  }
  if (!StartsWith(relative, kNerbPrefix)) return INET_E_DEFAULT_ACTION;
  const std::string_view rest = std::string_view(relative).substr(std::string_view(kNerbPrefix).size());
  const auto slash = rest.find('/');
  const std::string_view host = rest.substr(0, slash);
  // A dot in the host means the URL already names its package.
  if (host.find('.') != std::string_view::npos) return INET_E_DEFAULT_ACTION;
  ContentUrlParts baseParts;
  if (ParseNerbURL(base, baseParts, access) != S_OK) return S_FALSE;
  const std::string_view tail = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  combined = kNerbPrefix + std::string(host) + "." + baseParts.packageGuid + std::string(tail);
  return S_OK;
}

std::string WithListedGuidCase(const std::string& url, navigation::CPackageAccess& access) {
  if (ClassifyContentScheme(url) != ContentScheme::Nerb) return url;
  const std::size_t hostStart = std::string_view(kNerbPrefix).size();
  // The host ends at the first of these marks or at the end of the URL, so a dot further on is not
  // taken for the GUID separator.
  const std::size_t hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
  const std::size_t dot = url.find('.', hostStart);
  if (dot == std::string::npos || dot >= hostEnd) return url;
  const std::string_view guid = std::string_view(url).substr(dot + 1, hostEnd - dot - 1);
  std::string listed, configurationFile;
  // The list has no count: indexes run from 0 until an entry does not return S_OK.
  for (int index = 0; access.GetPackageListEntry(index, listed, configurationFile) == S_OK; ++index) {
    if (EqualsIgnoringCase(listed, guid)) return url.substr(0, dot + 1) + listed + url.substr(hostEnd);
  }
  return url;
}

} // namespace pathwarden
