#pragma once
// HICON: a small picture handed from a component to its caller, who frees it with DestroyIcon.
// Pixels are 32-bit ARGB, rows from the top.

#include "platform/com/WinTypes.h"

#include <cstdint>
#include <vector>

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  ///< width x height ARGB values, row by row
};

using HICON = IconImage*;

/// A new icon of `width` x `height` pixels holding `pixels` (resized to fit, transparent);
/// nullptr for sizes outside 1..256. [any thread]
HICON CreateIconFromPixels(int width, int height, std::vector<std::uint32_t> pixels);

/// Frees an icon; FALSE for a null handle. [any thread]
BOOL DestroyIcon(HICON icon);
