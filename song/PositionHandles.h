#pragma once
// 32-bit handles for list positions, as the player contract's tagMPID carries them. A handle
// holds a slot number and a generation; when the position's slot is freed the generation moves
// on, so a stale handle resolves to nothing instead of to whatever reuses the memory.

#include "song/PosList.h"

#include <cstdint>

namespace song {

class PositionHandles {
 public:
  /// The handle of `pos`, issued on first use; 0 for null. [any thread, song lock held]
  static std::uint32_t HandleOf(Position pos);
  /// The position a handle names, or null when the handle is 0, unknown or stale.
  /// [any thread, song lock held]
  static Position Resolve(std::uint32_t handle);
};

} // namespace song
