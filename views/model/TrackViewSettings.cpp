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

} // namespace

TrackViewSettings LoadTrackViewSettings(registry::Profile& profile) {
  TrackViewSettings s;
  const std::int32_t zoomX = ReadInt(profile, kZoomX, kDefaultZoomX);
  const std::int32_t zoomY = ReadInt(profile, kZoomY, kDefaultZoomY);
  if (zoomX >= kMaxZoomX) {
    s.zoomX = kMaxZoomX;
    s.disabled.push_back(kZoomXGrowControl);
  } else {
    s.zoomX = static_cast<std::uint16_t>(zoomX < 1 ? 1 : zoomX);
    if (s.zoomX == 1) s.disabled.push_back(kZoomXShrinkControl);
  }
  if (zoomY >= kMaxZoomY) {
    s.zoomY = kMaxZoomY;
    s.disabled.push_back(kZoomYGrowControl);
  } else {
    s.zoomY = static_cast<std::uint8_t>(zoomY < 0 ? 0 : zoomY);
    if (s.zoomY == 1) s.disabled.push_back(kZoomYShrinkControl);
  }
  if (ReadInt(profile, kFirstBoot, 0) == 0) {
    profile.WriteProfileInt(kTrackViewSection, kFirstBoot, 1);
    s.masterItems.assign(std::begin(kFirstBootItems), std::end(kFirstBootItems));
    return s;
  }
  // The keys are written newest first; a list without its terminator ends after 20 items.
  for (std::int32_t k = 0; k < kMasterItemCount; ++k) {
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
  for (std::int32_t k = 0; k < n; ++k)
    profile.WriteProfileInt(kTrackViewSection, ItemKey(k).c_str(), masterItems[n - 1 - k]);
  profile.WriteProfileInt(kTrackViewSection, ItemKey(n).c_str(), -1);
}

} // namespace views
