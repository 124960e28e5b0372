#pragma once
// The two code pages that lyrics come in: Western text (1252) and Japanese text (932, with
// double-byte characters). Lead bytes and single-byte punctuation come from our own tables, so
// parsing and wrapping do not depend on the machine's locale.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lyrics {

inline constexpr int kCodePageWestern = 1252;
inline constexpr int kCodePageJapanese = 932;

/// True when `byte` starts a double-byte character in `codePage` (only 932 has them).
/// [any thread]
bool IsLeadByte(int codePage, std::uint8_t byte);

/// True when `byte`, as a single-byte character of `codePage`, is punctuation: ASCII
/// punctuation, plus the typographic marks and symbols of 1252 or the half-width Japanese
/// punctuation of 932. [any thread]
bool IsSingleBytePunct(int codePage, std::uint8_t byte);

/// The length in bytes (1 or 2) of the character that starts at `at` in `text`; a lead byte
/// without its trail byte counts as one byte, so no character reaches past the text.
/// [any thread]
std::size_t CharLength(int codePage, std::string_view text, std::size_t at);

} // namespace lyrics
