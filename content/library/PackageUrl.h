#pragma once
// The scheme and host part that every URL of a package's places begins with:
// "x-nerb://package.<GUID>/<page file>".

#include <string_view>

namespace library {

inline constexpr std::u16string_view kPackageUrlPrefix = u"x-nerb://package.";

} // namespace library
