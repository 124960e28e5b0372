#pragma once
// The names of the two content URL schemes and their prefixes.

namespace pathwarden {

inline constexpr char kNerbScheme[] = "x-nerb";
inline constexpr char kNerbLibScheme[] = "x-nerblib";
inline constexpr char kNerbPrefix[] = "x-nerb://";
inline constexpr char kNerbLibPrefix[] = "x-nerblib://";

} // namespace pathwarden
