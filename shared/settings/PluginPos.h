#pragma once
// Saved placements of tool windows: a 20-byte REG_BINARY value per window under
// HKEY_LOCAL_MACHINE "SOFTWARE\Corvane\Zolm\PluginPos": left, top, right, bottom (signed
// 32-bit screen pixels) and a state word, little-endian. [any thread]

#include "platform/com/GdiTypes.h"

#include <string>

namespace settings {

/// Bytes of one placement record.
inline constexpr std::size_t kPluginPosBytes = 20;

/// The size of the primary screen in pixels, which the caller (the user-interface layer) knows.
struct ScreenSize {
  LONG width = 0;
  LONG height = 0;
};

/// Reads the placement of `name` into `rect` and `state`, moved onto `screen` when it lies off
/// its left or top edge or beyond its right or bottom edge (the size is kept). A shorter
/// record leaves the missing fields zero. False, with `rect` and `state` unchanged, when there
/// is no record or it is longer than 20 bytes.
bool LoadPluginPos(const std::string& name, RECT& rect, DWORD& state, ScreenSize screen);

/// Stores the placement of `name`; whether the write succeeded.
bool SavePluginPos(const std::string& name, LONG left, LONG top, LONG right, LONG bottom,
                   DWORD state);

} // namespace settings
