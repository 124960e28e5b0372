#include "content/pagecontrols/internal/ResolveReference.h"

#include <cctype>
#include <vector>

namespace pagehost::internal {

namespace {

// The parts are views into the text given to Split, which must outlive them.
struct UrlParts {
  std::string_view scheme;     ///< without ':'; empty when none
  bool hasAuthority = false;
  std::string_view authority;  ///< without "//"
  std::string_view path;
  std::string_view rest;       ///< "?query#fragment", either part optional
};

/// The length of a scheme at the start of `text` ("x-nerb" of "x-nerb://..."), or 0.
std::size_t SchemeLength(std::string_view text) {
  // A colon counts only if scheme characters alone precede it: "a/b:c" stops at the slash and has
  // no scheme. The cast keeps bytes above 127 valid for the character tests.
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ':') return i;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

UrlParts Split(std::string_view text) {
  UrlParts parts;
  if (const std::size_t length = SchemeLength(text)) {
    parts.scheme = text.substr(0, length);
    text.remove_prefix(length + 1);
  }
  if (text.substr(0, 2) == "//") {
    text.remove_prefix(2);
    // When no delimiter is found, npos is cut down to the length, so the authority takes all that
    // is left.
    const std::size_t end = std::min(text.find_first_of("/?#"), text.size());
    parts.hasAuthority = true;
    parts.authority = text.substr(0, end);
    text.remove_prefix(end);
  }
  const std::size_t end = std::min(text.find_first_of("?#"), text.size());
  parts.path = text.substr(0, end);
  parts.rest = text.substr(end);
  return parts;
}

/// `path` without "." and ".." segments; ".." never climbs above the root.
std::string RemoveDotSegments(std::string_view path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string_view> segments;
  std::size_t start = absolute ? 1 : 0;
  bool endsInDirectory = false;
  // The end itself is included, so a final slash yields an empty last segment: "/a/" gives "a" and
  // "", and joins to "/a/" again.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    endsInDirectory = segment == "." || segment == "..";
    if (segment == "..") {
      // With nothing left to drop the segment is ignored: "/../x" becomes "/x".
      if (!segments.empty()) segments.pop_back();
    } else if (segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i) out += '/';
    out += segments[i];
  }
  // A final dot segment names a directory: "/a/b/.." becomes "/a/", not "/a".
  if (endsInDirectory && !segments.empty()) out += '/';
  return out;
}

std::string Join(const UrlParts& parts, const std::string& path, std::string_view rest) {
  std::string out(parts.scheme);
  out += ':';
  if (parts.hasAuthority) {
    out += "//";
    out += parts.authority;
  }
  out += path;
  out += rest;
  return out;
}

} // namespace

std::string ResolveReference(std::string_view base, std::string_view reference) {
  const UrlParts b = Split(base);
  // Without a scheme the base is not absolute, and even an absolute reference gives an empty
  // result.
  if (b.scheme.empty()) return {};
  const UrlParts r = Split(reference);
  if (!r.scheme.empty()) return Join(r, RemoveDotSegments(r.path), r.rest);
  UrlParts target = b;
  if (r.hasAuthority) {
    target.authority = r.authority;
    return Join(target, RemoveDotSegments(r.path), r.rest);
  }
  if (r.path.empty()) {
    // Only a query or a fragment: the base's path, and its query unless a new one is given.
    const std::string_view baseQuery = b.rest.substr(0, std::min(b.rest.find('#'), b.rest.size()));
    // Against a base ending in "?q=1#old", "#new" gives "?q=1#new", "?z" gives "?z", and an empty
    // reference gives "?q=1".
    const bool newQuery = !r.rest.empty() && r.rest.front() == '?';
    return Join(target, std::string(b.path), newQuery ? std::string(r.rest) : std::string(baseQuery) + std::string(r.rest));
  }
  std::string merged;
  if (r.path.front() == '/') {
    merged = r.path;
  } else if (b.hasAuthority && b.path.empty()) {
    merged = "/" + std::string(r.path);
  } else {
    const std::size_t slash = b.path.rfind('/');
    // Keeps the base's path up to its last slash, so "/a/b.html" contributes "/a/".
    merged = std::string(slash == std::string_view::npos ? std::string_view() : b.path.substr(0, slash + 1)) +
             std::string(r.path);
  }
  return Join(target, RemoveDotSegments(merged), r.rest);
}

} // namespace pagehost::internal
