#pragma once
// The machine-control track bitmap: which tracks a "track record ready" field marks.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hostmidi {

/// Which tracks (1 = the first after the master track) a machine-control track bitmap marks
/// record-ready, for `trackCount` tracks: tracks 1 and 2 are bits 5 and 6 of byte 0, track i
/// from 3 on bit (i - 3) mod 7 of byte (i - 3) / 7 + 1. Bits beyond the bitmap count as clear.
/// Element 0 is unused.
std::vector<bool> RecordReadyTracks(const std::vector<std::uint8_t>& bitmap,
                                    std::size_t trackCount);

} // namespace hostmidi
