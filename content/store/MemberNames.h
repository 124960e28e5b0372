#pragma once
// Names of package archive members: "\" and "/" are one separator, archive names compare
// without regard to ASCII case, and names that would leave the package are recognised.

#include <string>
#include <string_view>

namespace store {

/// `name` with every "\" turned into "/".
std::string NormalizeMemberName(std::string_view name);

/// The lookup key of a stored or requested name: normalised and ASCII lower-case.
std::string MemberLookupKey(std::string_view name);

/// Why `name` may not be used as a package member (an absolute name, a drive, a ".." part),
/// or empty when it is a plain relative name.
std::string UnsafeMemberReason(std::string_view name);

} // namespace store
