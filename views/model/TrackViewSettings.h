#pragma once
// The track view's stored settings under "Track View Setup": the two zooms and the shown
// master-track rows. The numbered keys "Master Track Section0", "...1", ... hold the shown
// item numbers (0-19, item id - 9000) in reverse order, ended by -1.

#include "views/model/ZoomLadder.h"

#include <cstdint>
#include <vector>

namespace registry {
class Profile;
}

namespace views {

inline constexpr const char* kTrackViewSection = "Track View Setup";
inline constexpr std::uint16_t kDefaultZoomX = 64;
inline constexpr std::uint8_t kDefaultZoomY = 8;
/// The rows a first start shows: items 9001, 9002, 9003.
inline constexpr std::int32_t kFirstBootItems[] = {1, 2, 3};

struct TrackViewSettings {
  std::uint16_t zoomX = kDefaultZoomX;
  std::uint8_t zoomY = kDefaultZoomY;
  std::vector<std::int32_t> masterItems;  ///< item numbers, shown in this order
  std::vector<ZoomControl> disabled;      ///< zoom buttons the loaded zooms disable
};

/// Reads the settings: zooms clamped to their ranges (a horizontal zoom below 1 reads as 1,
/// since it divides); on a first start writes "FirstBoot" = 1 and answers the first-start rows.
/// [UI thread]
TrackViewSettings LoadTrackViewSettings(registry::Profile& profile);

/// Writes the zooms and the shown rows with their terminator. [UI thread]
void SaveTrackViewSettings(registry::Profile& profile, std::uint16_t zoomX, std::uint8_t zoomY,
                           const std::vector<std::int32_t>& masterItems);

} // namespace views
