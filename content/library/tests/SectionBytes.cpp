/*
 * Builds the stored bytes of strings and numbers by hand, lowest byte first, without using the
 * archive classes. A test joins these pieces into the content of a section file, writes it for a
 * loader to read or compares it with what a section saved. The expected bytes therefore do not
 * depend on the code under test.
 */
#include "content/library/tests/SectionBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace library::testing {

std::string Wide(std::u16string_view text) {
  std::string bytes("\xFF\xFE\xFF", 3);
  // 255 itself takes the long form, because the byte FF announces it: 254 units give FE, 255 give
  // FF FF 00.
  if (text.size() < 255) {
    bytes += static_cast<char>(text.size());
  } else {
    bytes += '\xFF';
    bytes += static_cast<char>(text.size() & 0xFF);
    bytes += static_cast<char>(text.size() >> 8);
  }
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::string Ansi(std::string_view text) {
  // The length has one byte and no long form here, so the text must be shorter than 255 bytes.
  return std::string(1, static_cast<char>(text.size())) + std::string(text);
}

std::string U32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) {
    bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  return bytes;
}

std::string Count(std::uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string DifferenceOf(const std::string& actual, const std::string& expected) {
  std::size_t at = 0;
  // If one text begins the other, the loop stops at the end of the shorter one, and the offset is
  // its length.
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
    ++at;
  }
  return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at offset " + std::to_string(at);
}

} // namespace library::testing
