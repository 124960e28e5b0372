#pragma once
// The hash that maps a package GUID to its store file number. The lookup index holds these
// values, so they must stay exactly as they are for existing files to be read.

#include <cstdint>
#include <string_view>

namespace catalog {

/// The hash of `text` (UTF-16 code units): ASCII letters taken in upper case, letters and
/// digits folded in one by one, every other code unit (braces, hyphens) skipped. "abc" gives
/// 6680, the zero GUID "{00000000-0000-0000-0000-000000000000}" gives 32. [any thread]
std::int32_t HashGuidText(std::u16string_view text);

} // namespace catalog
