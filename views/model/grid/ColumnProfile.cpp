/*
 * Turns numbered profile keys into a column order with widths, and back. Reading counts up from
 * key 0, lets each matching name claim one default column and appends the unclaimed ones. Writing
 * uses the same key functions, so a stored layout reads back in its order.
 */
#include "views/model/grid/ColumnProfile.h"

#include "platform/registry/Profile.h"
#include "views/model/TrackViewSettings.h"

#include <algorithm>
#include <string>

#include <strings.h>

namespace views {
namespace {

std::string NameKey(std::size_t n) { return "Parameter Name" + std::to_string(n); }
std::string WidthKey(std::size_t n) { return "Parameter Width" + std::to_string(n); }

bool SameCaption(std::string_view caption, const std::string& stored) {
  // The sizes are compared first because the caption need not end in a null, and because a stored
  // "Po" would otherwise match "Port".
  return caption.size() == stored.size() && strncasecmp(caption.data(), stored.data(), stored.size()) == 0;
}

} // namespace

std::vector<PlacedColumn> ReadColumnLayout(const registry::Profile& profile,
                                           std::span<const ColumnLayoutEntry> defaults) {
  std::vector<PlacedColumn> placed;
  std::vector<bool> taken(defaults.size(), false);
  // Every key names a different column, so more keys than columns cannot place another one.
  for (std::size_t n = 0; placed.size() < defaults.size(); ++n) {
    const std::string name = profile.GetProfileString(kTrackViewSection, NameKey(n).c_str(), "");
    if (name.empty()) break;
    for (std::size_t i = 0; i < defaults.size(); ++i) {
      if (taken[i] || !SameCaption(defaults[i].caption, name)) continue;
      // The signed cast lets a stored -5 clamp up to 10; as an unsigned number it would be huge
      // and clamp to 0xFFFF.
      const auto stored = static_cast<std::int32_t>(
          profile.GetProfileInt(kTrackViewSection, WidthKey(n).c_str(), kStoredWidthDefault));
      placed.push_back({i, std::clamp(stored, kMinColumnWidth, kMaxColumnWidth)});
      taken[i] = true;
      break;
    }
  }
  for (std::size_t i = 0; i < defaults.size(); ++i)
    if (!taken[i]) placed.push_back({i, defaults[i].width});
  return placed;
}

bool WriteColumnLayout(registry::Profile& profile, std::span<const ColumnLayoutEntry> columns) {
  bool written = true;
  for (std::size_t n = 0; n < columns.size(); ++n) {
    const std::string caption(columns[n].caption);
    // The &= operator does not short-circuit, so the remaining keys are still written after one
    // write has failed.
    written &= profile.WriteProfileString(kTrackViewSection, NameKey(n).c_str(), caption.c_str()) != FALSE;
    written &= profile.WriteProfileInt(kTrackViewSection, WidthKey(n).c_str(), columns[n].width) != FALSE;
  }
  return written;
}

} // namespace views
