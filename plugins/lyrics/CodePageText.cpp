#include "plugins/lyrics/CodePageText.h"

#include <array>

namespace lyrics {

namespace {

bool IsAsciiPunct(std::uint8_t b) {
  return (b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
         (b >= 0x7B && b <= 0x7E);
}

// The bytes 0x80 to 0xFF of code page 1252 that stand for punctuation or symbols: the euro
// sign, quotes, dashes, daggers, the no-break space and the Latin-1 signs, but no letters,
// and none of the five bytes the code page leaves unassigned.
constexpr std::array<std::uint8_t, 128> MakeWesternHighPunct() {
  std::array<std::uint8_t, 128> table{};
  constexpr std::uint8_t marks[] = {0x80, 0x82, 0x84, 0x85, 0x86, 0x87, 0x89, 0x8B, 0x91, 0x92,
                                    0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9B, 0xD7, 0xF7};
  for (std::uint8_t b : marks) table[b - 0x80] = 1;
  for (int b = 0xA0; b <= 0xBF; ++b)
    if (b != 0xAA && b != 0xB5 && b != 0xBA) table[b - 0x80] = 1;  // ª µ º are letters
  return table;
}

constexpr std::array<std::uint8_t, 128> kWesternHighPunct = MakeWesternHighPunct();

} // namespace

bool IsLeadByte(int codePage, std::uint8_t byte) {
  return codePage == kCodePageJapanese &&
         ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

bool IsSingleBytePunct(int codePage, std::uint8_t byte) {
  if (IsAsciiPunct(byte)) return true;
  if (codePage == kCodePageJapanese) return byte >= 0xA1 && byte <= 0xA5;  // 。「」、・
  return byte >= 0x80 && kWesternHighPunct[byte - 0x80] != 0;
}

std::size_t CharLength(int codePage, std::string_view text, std::size_t at) {
  if (at + 1 < text.size() && IsLeadByte(codePage, static_cast<std::uint8_t>(text[at])))
    return 2;
  return 1;
}

} // namespace lyrics
