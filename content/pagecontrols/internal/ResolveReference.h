#pragma once
// The ordinary rules of URLs: a reference resolved against a base address (scheme, authority,
// path, query and fragment merged and dot segments removed), on the text, so that hosts of
// the content schemes (which hold braces and upper-case GUIDs) pass unchanged. [any thread]

#include <string>
#include <string_view>

namespace pagehost::internal {

/// `reference` resolved against the absolute `base`; empty when `base` has no scheme.
std::string ResolveReference(std::string_view base, std::string_view reference);

} // namespace pagehost::internal
