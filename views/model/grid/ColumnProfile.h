#pragma once
// The stored layout of the parameter grid's columns: in section "Track View Setup", the keys
// "Parameter Name0", "Parameter Width0", "Parameter Name1", ... hold each column's caption and
// width from left to right. Reading matches captions in any letter case and places the columns
// the profile does not name after the named ones, in their default order. [UI thread]

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace registry {
class Profile;
}

namespace views {

/// No column is narrower, whatever the profile or a resize says (pixels).
inline constexpr std::int32_t kMinColumnWidth = 10;
/// Widths are kept in 16 bits.
inline constexpr std::int32_t kMaxColumnWidth = 0xFFFF;
/// The width of a named column whose width key is missing.
inline constexpr std::int32_t kStoredWidthDefault = 40;

/// A column as the layout names it: its caption and its width in pixels.
struct ColumnLayoutEntry {
  std::string_view caption;
  std::int32_t width;
};

/// The grid's columns at their first start, left to right.
inline constexpr ColumnLayoutEntry kDefaultGridColumns[] = {
    {"Port", 120}, {"Ch", 30},    {"Rec", 20},    {"Name", 60},   {"Solo", 20},
    {"Mute", 20},  {"Trans", 50}, {"Type", 50},   {"Offset", 50}, {"Parameter", 60},
};

/// One place of the read layout: which of the defaults stands there, and with which width.
struct PlacedColumn {
  std::size_t defaultIndex;
  std::int32_t width;
  bool operator==(const PlacedColumn&) const = default;
};

/// The layout stored in `profile` over `defaults`: each stored name in key order that matches
/// a default not yet placed (ignoring case) with its stored width (missing: 40) brought to
/// 10 .. 0xFFFF; the reading stops at the first missing or empty name, and names matching
/// nothing are skipped. Then the defaults not named, in order, with their own widths.
std::vector<PlacedColumn> ReadColumnLayout(const registry::Profile& profile,
                                           std::span<const ColumnLayoutEntry> defaults);

/// Stores `columns` left to right as "Parameter Name<n>" and "Parameter Width<n>"; false when
/// a write fails.
bool WriteColumnLayout(registry::Profile& profile, std::span<const ColumnLayoutEntry> columns);

} // namespace views
