#pragma once
// GUID: 128-bit class and interface identifiers, printed and parsed in the registry form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38 characters, upper case on output).

#include "platform/com/HResult.h"
#include "platform/com/WinTypes.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
  friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
static_assert(sizeof(GUID) == 16, "GUID keeps its 16-byte stored layout");

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};

namespace com {

/// "{8-4-4-4-12}" in upper case, 38 characters. [any thread]
std::string GuidToString(const GUID& guid);

/// Parses the registry form, braces required, hex digits of either case. Returns nothing for
/// any other text. [any thread]
std::optional<GUID> ParseGuid(std::string_view text);

/// Compile-time GUID from its registry form, for interface and class identifiers:
/// `static constexpr GUID kIid = com::GuidLiteral("{00000000-0000-0000-C000-000000000046}");`
consteval GUID GuidLiteral(const char (&text)[39]) {
  auto hex = [&](int at) -> std::uint32_t {
    const char c = text[at];
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    throw "GuidLiteral: not a hex digit";
  };
  auto field = [&](int at, int digits) -> std::uint32_t {
    std::uint32_t v = 0;
    for (int i = 0; i < digits; ++i) v = (v << 4) | hex(at + i);
    return v;
  };
  if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
      text[37] != '}')
    throw "GuidLiteral: expected {8-4-4-4-12}";
  GUID g;
  g.Data1 = field(1, 8);
  g.Data2 = static_cast<std::uint16_t>(field(10, 4));
  g.Data3 = static_cast<std::uint16_t>(field(15, 4));
  g.Data4[0] = static_cast<std::uint8_t>(field(20, 2));
  g.Data4[1] = static_cast<std::uint8_t>(field(22, 2));
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<std::uint8_t>(field(25 + 2 * i, 2));
  return g;
}

} // namespace com

/// A new random GUID (version 4, from the kernel's random source) into `*guid`. E_INVALIDARG
/// for a null `guid`. [any thread]
HRESULT CoCreateGuid(GUID* guid);

template <>
struct std::hash<GUID> {
  std::size_t operator()(const GUID& g) const noexcept;
};
