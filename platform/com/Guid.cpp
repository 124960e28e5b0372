/*
 * Converts GUIDs to and from their registry text, hashes them and creates random ones. Parsing and
 * creation both go through 16 bytes in printed order, which are then assembled into the fields
 * high byte first, independent of the machine's byte order.
 */
#include "platform/com/Guid.h"

#include <cstdio>
#include <cstring>
#include <sys/random.h>

namespace com {

std::string GuidToString(const GUID& g) {
  // 38 characters and the terminating null.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

std::optional<GUID> ParseGuid(std::string_view text) {
  // The length is checked first, so the fixed indexes below stay inside the text.
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  static constexpr int kDashes[] = {9, 14, 19, 24};
  std::uint8_t bytes[16];
  int count = 0;
  int high = -1;
  for (int i = 1; i < 37; ++i) {
    if (i == kDashes[0] || i == kDashes[1] || i == kDashes[2] || i == kDashes[3]) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    const int v = HexValue(text[i]);
    if (v < 0) return std::nullopt;
    // Digits pair up across the loop: for "4F", `high` holds 4, then the byte becomes 4 << 4 | 15
    // = 0x4F. The 36 positions less 4 dashes give 32 digits, exactly 16 bytes.
    if (high < 0) {
      high = v;
    } else {
      bytes[count++] = static_cast<std::uint8_t>(high << 4 | v);
      high = -1;
    }
  }
  GUID g;
  g.Data1 = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
            static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
  g.Data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
  g.Data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
  std::memcpy(g.Data4, bytes + 8, 8);
  return g;
}

} // namespace com

std::size_t std::hash<GUID>::operator()(const GUID& g) const noexcept {
  std::uint64_t a;
  std::uint64_t b;
  std::memcpy(&a, &g, 8);
  std::memcpy(&b, reinterpret_cast<const char*>(&g) + 8, 8);
  // Multiplying one half keeps the XOR from giving 0 for every GUID whose two halves are equal.
  return std::hash<std::uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
}

HRESULT CoCreateGuid(GUID* guid) {
  if (guid == nullptr) return E_INVALIDARG;
  unsigned char bytes[16];
  std::size_t got = 0;
  // getrandom may deliver fewer bytes than asked for, so the loop continues after those already
  // received.
  while (got < sizeof(bytes)) {
    const ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  // Version 4 (random), variant 1.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  // Keeps the low six bits and sets the top two to 10: 0xFF becomes 0xBF. The fourth printed group
  // thus starts with 8, 9, A or B.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  guid->Data1 = static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
                static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
  guid->Data2 = static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]);
  guid->Data3 = static_cast<std::uint16_t>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  return S_OK;
}
