/*
 * Loads and stores the zooms and the master-track rows through the profile it is given. Loading
 * clamps each zoom and collects the buttons to disable on the way, then takes the rows from
 * constants on a first start or from the numbered keys. Saving writes the same numbered keys, so
 * the terminator and the 20-item limit bind both directions.
 */
#include "views/model/TrackViewSettings.h"

#include "platform/registry/Profile.h"

#include <string>

namespace views {

namespace {

constexpr const char* kZoomX = "Zoom X";
constexpr const char* kZoomY = "Zoom Y";
constexpr const char* kFirstBoot = "FirstBoot";
constexpr std::int32_t kMasterItemCount = 20;

std::string ItemKey(std::int32_t k) { return "Master Track Section" + std::to_string(k); }

std::int32_t ReadInt(const registry::Profile& profile, const char* entry, std::int32_t fallback) {
  return static_cast<std::int32_t>(profile.GetProfileInt(kTrackViewSection, entry, fallback));
}

/// A stored zoom within lowest .. highest; at the top the grow button is disabled, at 1 the
/// shrink button.
template <class T>
T ClampZoom(std::int32_t stored, T lowest, T highest, ZoomControl grow, ZoomControl shrink,
            std::vector<ZoomControl>& disabled) {
  // The comparison runs on the 32-bit value before any narrowing: a stored 70000 becomes 512,
  // where a cast to 16 bits first would give 4464. A value equal to the limit also disables the
  // grow button.
  if (stored >= highest) {
    disabled.push_back(grow);
    return highest;
  }
  const T value = stored < lowest ? lowest : static_cast<T>(stored);
  if (value == 1) disabled.push_back(shrink);
  return value;
}

} // namespace

TrackViewSettings LoadTrackViewSettings(registry::Profile& profile) {
  TrackViewSettings s;
  const std::int32_t zoomX = ReadInt(profile, kZoomX, kDefaultZoomX);
  const std::int32_t zoomY = ReadInt(profile, kZoomY, kDefaultZoomY);
  s.zoomX = ClampZoom<std::uint16_t>(zoomX, 1, kMaxZoomX, kZoomXGrowControl, kZoomXShrinkControl,
                                     s.disabled);
  s.zoomY = ClampZoom<std::uint8_t>(zoomY, 0, kMaxZoomY, kZoomYGrowControl, kZoomYShrinkControl,
                                    s.disabled);
  // A missing flag reads as 0 and so counts as a first start. The flag is written before
  // returning, and the numbered keys are not read on this path.
  if (ReadInt(profile, kFirstBoot, 0) == 0) {
    profile.WriteProfileInt(kTrackViewSection, kFirstBoot, 1);
    s.masterItems.assign(std::begin(kFirstBootItems), std::end(kFirstBootItems));
    return s;
  }
  // The keys are written newest first; a list without its terminator ends after 20 items.
  for (std::int32_t k = 0; k < kMasterItemCount; ++k) {
    // A missing key reads as -1 too, so it ends the list just as the stored terminator does.
    const std::int32_t item = ReadInt(profile, ItemKey(k).c_str(), -1);
    if (item == -1) break;
    s.masterItems.push_back(item);
  }
  return s;
}

void SaveTrackViewSettings(registry::Profile& profile, std::uint16_t zoomX, std::uint8_t zoomY,
                           const std::vector<std::int32_t>& masterItems) {
  profile.WriteProfileInt(kTrackViewSection, kZoomX, zoomX);
  profile.WriteProfileInt(kTrackViewSection, kZoomY, zoomY);
  const auto n = static_cast<std::int32_t>(masterItems.size());
  // Items {1, 2, 3} are stored as 3, 2, 1 in keys 0 to 2.
  for (std::int32_t k = 0; k < n; ++k)
    profile.WriteProfileInt(kTrackViewSection, ItemKey(k).c_str(), masterItems[n - 1 - k]);
  // Keys left over from a longer earlier list stay in the profile; this terminator stops the
  // loader before it reaches them.
  profile.WriteProfileInt(kTrackViewSection, ItemKey(n).c_str(), -1);
}

} // namespace views
