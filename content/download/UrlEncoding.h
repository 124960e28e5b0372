#pragma once
// Percent-encoding of the values put into a URL.

#include <string>
#include <string_view>

namespace download {

/// `value` with every byte outside RFC 3986's unreserved characters (letters, digits, "-",
/// ".", "_", "~") written as "%XX" (upper-case hexadecimal).
std::string PercentEncode(std::string_view value);

} // namespace download
