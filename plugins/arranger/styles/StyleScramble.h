#pragma once
// The scrambling of style files: every byte at offset i is XORed with byte (i mod 64) of one
// key table. The reader and the generator of our style set use the same table.

#include <array>
#include <cstdint>
#include <span>

namespace arranger {

/// The 64-byte key of scrambled style files.
extern const std::array<std::uint8_t, 64> kStyleScrambleKey;

/// XORs `bytes` in place with the key (applying it twice restores the bytes). [any thread]
void ScrambleStyleBytes(std::span<std::uint8_t> bytes);

} // namespace arranger
