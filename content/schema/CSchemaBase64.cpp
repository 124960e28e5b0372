/*
 * Converts between bytes and base64 text. The constructors decode through a reverse table computed
 * at compile time, and ToString encodes the stored bytes afresh. The text written can therefore
 * differ from the text read: skipped characters are gone, and line breaks and padding follow the
 * encoder's own rules.
 */
#include "content/schema/CSchemaBase64.h"

#include <array>

namespace schema {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeReverse() {
  std::array<int, 256> reverse{};
  // -1 marks characters outside the alphabet; 0 cannot serve, because it is the value of 'A'.
  for (int& entry : reverse) {
    entry = -1;
  }
  for (int i = 0; i < 64; ++i) {
    reverse[static_cast<unsigned char>(kAlphabet[i])] = i;
  }
  return reverse;
}

constexpr std::array<int, 256> kReverse = MakeReverse();

} // namespace

CSchemaBase64::CSchemaBase64(const char* text) : m_data(Decode(text != nullptr ? text : "")) {}

CSchemaBase64::CSchemaBase64(const std::string& text) : m_data(Decode(text)) {}

std::string CSchemaBase64::ToString() const { return Encode(m_data.data(), m_data.size(), 76); }

void CSchemaBase64::SetData(const std::uint8_t* bytes, int size) {
  // A null pointer or a size of zero or less empties the object.
  if (bytes == nullptr || size <= 0) {
    m_data.clear();
    return;
  }
  m_data.assign(bytes, bytes + size);
}

std::string CSchemaBase64::Encode(const std::uint8_t* bytes, std::size_t size, int lineLength) {
  std::string text;
  // An estimate that avoids regrowth: 57 bytes in lines of 76 reserve 76 + 8 + 2 = 86 characters,
  // and 78 are used.
  text.reserve(size / 3 * 4 + 8 + (lineLength > 0 ? size / 3 * 4 / static_cast<std::size_t>(lineLength) * 2 : 0));
  int onLine = 0;
  std::size_t at = 0;
  for (; at + 3 <= size; at += 3) {
    // Three bytes become four 6-bit indexes: 4D 61 6E ("Man") splits into 19, 22, 5 and 46,
    // written "TWFu".
    const std::uint32_t group = (std::uint32_t{bytes[at]} << 16) |
                                (std::uint32_t{bytes[at + 1]} << 8) | bytes[at + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
    onLine += 4;
    // Tested after whole groups only, so a length of 10 breaks after 12 characters. A full last
    // line gets its CR LF too: 57 bytes encode to 76 characters plus the break.
    if (lineLength > 0 && onLine >= lineLength) {
      text += "\r\n";
      onLine = 0;
    }
  }
  const std::size_t left = size - at;
  if (left == 1) {
    const std::uint32_t group = std::uint32_t{bytes[at]} << 16;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += "==";
  } else if (left == 2) {
    const std::uint32_t group = (std::uint32_t{bytes[at]} << 16) | (std::uint32_t{bytes[at + 1]} << 8);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += '=';
  }
  return text;
}

std::vector<std::uint8_t> CSchemaBase64::Decode(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3 + 3);
  std::uint32_t group = 0;
  int count = 0;
  for (const char c : text) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    const int value = kReverse[static_cast<unsigned char>(c)];
    // "=" is skipped like any other foreign character, so it does not end the decoding and
    // characters after it still count.
    if (value < 0) {
      continue;
    }
    group = (group << 6) | static_cast<std::uint32_t>(value);
    if (++count == 4) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 16));
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      bytes.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      count = 0;
    }
  }
  // Leftover characters carry 6 bits each, and the bits that fill no byte are dropped. "TWE="
  // leaves three, 18 bits: the shifts by 10 and 2 give 4D and 61. A single leftover character
  // yields nothing.
  if (count == 2) {
    bytes.push_back(static_cast<std::uint8_t>(group >> 4));
  } else if (count == 3) {
    bytes.push_back(static_cast<std::uint8_t>(group >> 10));
    bytes.push_back(static_cast<std::uint8_t>(group >> 2));
  }
  return bytes;
}

} // namespace schema
