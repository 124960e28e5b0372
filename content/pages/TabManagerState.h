#pragma once
// The tab manager's part of a saved layout, the stream "Tab Manager": version 2, the active
// tab, the two side bars' values and whether the player page shows its full play controls;
// all 32-bit little-endian. A version-1 stream holds only the version and the active tab.

#include "platform/com/Storage.h"

#include <cstdint>
#include <optional>

namespace pages {

struct TabManagerState {
  std::int32_t version = 2;
  std::int32_t activeTab = 0;
  std::int32_t leftSideBar = 0;
  std::int32_t rightSideBar = 0;
  std::int32_t playControls = 0;  ///< 1: the full transport page

  friend bool operator==(const TabManagerState&, const TabManagerState&) = default;
};

/// Writes `state` as the stream "Tab Manager" of `storage` (replacing one there). S_OK;
/// E_FAIL when the stream cannot be made or written.
HRESULT WriteTabManagerState(IStorage* storage, const TabManagerState& state);

/// The state in the stream "Tab Manager" of `storage`: none without the stream or when it is
/// shorter than its version says. The side bars and play controls of a version-1 stream are 0.
std::optional<TabManagerState> ReadTabManagerState(IStorage* storage);

} // namespace pages
