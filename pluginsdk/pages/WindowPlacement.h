#pragma once
// WindowPlacement: the position of a window as the plug-in table and the layouts store it.

#include <cstdint>

namespace pluginpages {

/// The position of a window: length, flags, show command, minimised and maximised positions
/// and the normal rectangle, stored as 11 little-endian 32-bit words (44 bytes).
struct WindowPlacement {
  std::uint32_t length = 44;
  std::uint32_t flags = 0;
  std::uint32_t showCommand = 0;
  std::int32_t minX = 0, minY = 0;
  std::int32_t maxX = 0, maxY = 0;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;

  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

} // namespace pluginpages
