/*
 * Loads and stores the block pane's settings as integers in one profile section, with a default
 * for each missing value. Loading also checks the grid word, which saving writes unchanged.
 */
#include "views/model/BlockPaneSettings.h"

#include "platform/registry/Profile.h"
#include "views/model/TimeGrid.h"

namespace views {

namespace {
constexpr const char* kGrid = "Grid";
constexpr const char* kBackground = "Background Color";
constexpr const char* kScrollLock = "Scroll Lock";
constexpr std::uint16_t kLastGridCode = 104;
} // namespace

BlockPaneSettings LoadBlockPaneSettings(const registry::Profile& profile) {
  BlockPaneSettings s;
  // The cast to 16 bits comes before the range test, so a stored -1 is tested as 65535. Up to 104
  // the word is kept whole; 105 keeps only its kGridOff bits.
  const auto grid = static_cast<std::uint16_t>(profile.GetProfileInt(kBlockPaneSection, kGrid, 0));
  s.grid = grid > kLastGridCode ? grid & kGridOff : grid;
  s.background = profile.GetProfileInt(kBlockPaneSection, kBackground,
                                       static_cast<INT>(kDefaultPaneBackground));
  s.scrollLock = profile.GetProfileInt(kBlockPaneSection, kScrollLock, 0) != 0;
  return s;
}

void SaveBlockPaneSettings(registry::Profile& profile, const BlockPaneSettings& s) {
  profile.WriteProfileInt(kBlockPaneSection, kBackground, static_cast<INT>(s.background));
  profile.WriteProfileInt(kBlockPaneSection, kScrollLock, s.scrollLock ? 1 : 0);
  profile.WriteProfileInt(kBlockPaneSection, kGrid, s.grid);
}

} // namespace views
