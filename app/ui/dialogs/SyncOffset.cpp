/*
 * Converts a time offset between its packed word, its text and its neighbouring frames. Unpack and
 * Pack translate between the word and four ints, ordered from hours to frames; parsing and
 * spinning work on those ints and pack the result. Bits outside the four masks are dropped by
 * Unpack, so a spun word comes back without them.
 */
#include "app/ui/dialogs/SyncOffset.h"

#include "widgets/FieldNumber.h"

#include <array>
#include <cstdio>

namespace app {

namespace {

// Hours, minutes, seconds, frames: limits and bit positions.
constexpr std::array<int, 4> kLimits = {24, 60, 60, 30};
constexpr std::array<int, 4> kShifts = {24, 16, 8, 0};
constexpr std::array<DWORD, 4> kMasks = {0x1F, 0xFF, 0xFF, 0xFF};

using Fields = std::array<int, 4>;

Fields Unpack(DWORD word) {
  Fields fields{};
  for (std::size_t i = 0; i < fields.size(); ++i)
    fields[i] = static_cast<int>((word >> kShifts[i]) & kMasks[i]);
  return fields;
}

DWORD Pack(const Fields& fields) {
  DWORD word = 0;
  for (std::size_t i = 0; i < fields.size(); ++i)
    word |= (static_cast<DWORD>(fields[i]) & kMasks[i]) << kShifts[i];
  return word;
}

} // namespace

std::string FormatOffset(DWORD word) {
  const Fields f = Unpack(word);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", f[0], f[1], f[2], f[3]);
  return text;
}

DWORD ParseOffset(std::string_view text) {
  Fields fields{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < fields.size() && start <= text.size(); ++i) {
    const std::size_t colon = text.find(':', start);
    const std::size_t end = colon == std::string_view::npos ? text.size() : colon;
    int value = widgets::ReadFieldNumber(std::string(text.substr(start, end - start)));
    // Clamping comes before packing, since the masks would cut a large value instead: 300 hours &
    // 0x1F would give 12, not 23.
    if (value >= kLimits[i]) value = kLimits[i] - 1;
    // A negative field would spill into its neighbours' bits.
    fields[i] = value < 0 ? 0 : value;
    if (colon == std::string_view::npos) break;
    // For "1:2" the first pass reads "1" and moves start to 2; the second reads "2", finds no
    // colon and stops, leaving seconds and frames 0.
    start = colon + 1;
  }
  return Pack(fields);
}

DWORD SpinOffset(DWORD word, int delta) {
  Fields f = Unpack(word);
  if (delta < 0) {
    // Frames into seconds into minutes into hours; hours wrap without a carry.
    for (int i = 3; i >= 0; --i) {
      if (++f[i] < kLimits[i]) break;
      f[i] = 0;
    }
  } else {
    // Without this stop the borrow would run through all four fields and give 23:59:59:29.
    if (f == Fields{}) return Pack(f);
    for (int i = 3; i >= 0; --i) {
      if (--f[i] >= 0) break;
      f[i] = kLimits[i] - 1;
    }
  }
  return Pack(f);
}

} // namespace app
