#pragma once
// The block pane's stored settings under "Settings": the grid word, the background colour and
// the scroll lock.

#include "platform/com/GdiTypes.h"

#include <cstdint>

namespace registry {
class Profile;
}

namespace views {

inline constexpr const char* kBlockPaneSection = "Settings";
inline constexpr COLORREF kDefaultPaneBackground = 0x0068514F;

struct BlockPaneSettings {
  std::uint16_t grid = 0;  ///< grid code with the snap-off bit
  COLORREF background = kDefaultPaneBackground;
  bool scrollLock = false;
};

/// Reads the settings. A grid word whose value exceeds the last code (104) reads as code 0,
/// keeping its snap-off bit. [UI thread]
BlockPaneSettings LoadBlockPaneSettings(const registry::Profile& profile);
/// Writes them back, the whole grid word included. [UI thread]
void SaveBlockPaneSettings(registry::Profile& profile, const BlockPaneSettings& settings);

} // namespace views
