#pragma once
// CodePageChars: walking text in a code page by characters. In a double-byte code page a
// character may be a lead byte followed by a trail byte, and trail bytes cover ASCII values
// such as "[", "]", "\" and letters; searches and comparisons that step byte by byte would
// take such a trail byte for the ASCII character. The lead bytes are found by decoding with
// the code page itself.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace mixer {

class CodePageChars {
 public:
  /// The characters of `codePage` (an iconv name such as "CP932"); an unknown code page
  /// reads as single bytes.
  explicit CodePageChars(const std::string& codePage);
  /// Those of the legacy code page stored text is read in.
  static const CodePageChars& Legacy();

  bool IsLeadByte(unsigned char byte) const { return m_lead[byte]; }
  /// The position of the character after the one at `at` (a lead byte at the end of the
  /// text counts alone).
  std::size_t Next(std::string_view text, std::size_t at) const;
  /// The first `c` (an ASCII character) at a character start from `from`; npos when none.
  std::size_t Find(std::string_view text, char c, std::size_t from = 0) const;
  /// The last one; npos when none.
  std::size_t FindLast(std::string_view text, char c) const;
  /// Equal texts, ASCII letters compared without regard to case, double-byte characters
  /// exactly.
  bool EqualNoCase(std::string_view a, std::string_view b) const;
  /// `text` without the characters of `ascii` (double-byte characters are kept whole).
  std::string Without(std::string_view text, std::string_view ascii) const;

 private:
  std::array<bool, 256> m_lead{};
};

}  // namespace mixer
