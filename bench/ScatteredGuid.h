#pragma once
// For the benchmarks of the content stores: package GUIDs whose bits are scattered as real
// GUIDs' are. Numbered ones ("{00000001-AAAA-...}") share the catalogue's GUID hashes far more
// often (4,032 of 100,000 against 2 to 4 for random GUIDs), and every package whose hash another
// has lives in that one's pair of files, which a walk in listing order must go back for.

#include <cstdint>
#include <cstdio>
#include <string>

namespace bench {

/// The GUID text of package n ("{XXXXXXXX-XXXX-XXXX-3333-XXXXXXXXXXXX}"), distinct for every n.
inline std::string ScatteredGuidText(int n) {
  std::uint64_t bits = static_cast<std::uint64_t>(n) + 0x9E3779B97F4A7C15u;
  bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
  bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
  bits ^= bits >> 31;
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-3333-%012X}", static_cast<unsigned>(bits >> 32),
                static_cast<unsigned>(bits >> 16) & 0xFFFFu, static_cast<unsigned>(bits) & 0xFFFFu, n);
  return text;
}

} // namespace bench
