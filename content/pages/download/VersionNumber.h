#pragma once
// Program version texts compared as numbers: "1.10.0.0" is above "1.9.9.9".

#include <cstdint>
#include <string_view>

namespace pages {

/// The version text as one number: four fields, each the next run of decimal digits (a run
/// longer than 15 digits is skipped), limited to 65535 and packed from the most significant
/// 16 bits down; missing fields count as 0.
std::uint64_t VersionNumber(std::string_view text);

} // namespace pages
