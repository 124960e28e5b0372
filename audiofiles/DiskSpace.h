#pragma once
// The free-space check before and during wave writing.

#include <cstdint>
#include <filesystem>

namespace audiofiles {

/// Bytes that must stay free on the target volume.
inline constexpr std::uint64_t kMinimumFreeBytes = 30'000'000;

/// 0 when at least kMinimumFreeBytes are free to the caller on the volume of `folder`; 8 when
/// fewer; 2 when the query fails. [any thread]
int CheckDiskSpace(const std::filesystem::path& folder);

/// The check a writer runs (replaceable in tests).
using DiskSpaceCheck = int (*)(const std::filesystem::path& folder);

} // namespace audiofiles
