#pragma once
// The layout of the version note that every binary of ours carries: an ELF note of owner
// "Zolm" and type 1 whose descriptor is four 32-bit numbers (major, minor, patch, build) of the
// product version, in the file's byte order.

#include <cstdint>

namespace files {

inline constexpr char kVersionNoteOwner[] = "Zolm";
inline constexpr std::uint32_t kVersionNoteType = 1;
inline constexpr std::uint32_t kVersionNoteDescSize = 16;

} // namespace files
