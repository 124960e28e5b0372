#pragma once
// Decodes one event of a zws event stream (the byte after its delta time) into a song event
// record. Every length is bounded by the buffer; nothing past it is read. [any thread]

#include "song/SongEventData.h"
#include "song/files/ByteCodec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace songfiles {

/// The length of a wave file's sound in reference time (100 ns units); 0 when it cannot be
/// read. The wave file class provides it; without one every clip has length 0.
using WaveDurationFn = std::function<std::int64_t(const std::string& path)>;

/// One decoded zws event: the record (type MPNULL for an event that is dropped) and the
/// bytes its long data points to.
struct ZwsEvent {
  song::SongEventData data;
  std::vector<std::uint8_t> longBytes;
  std::wstring wavePath;             ///< MPWAVE: the stored path
  song::SongWaveRecord wave{};       ///< MPWAVE: record whose path points at wavePath
};

/// Reads the event at `pos` and moves `pos` past it. False, with `error` saying what and
/// where, for the kinds that fail an import (0x00-0x0F, 0x70-0x8F, 0xF1-0xFE but 0xF7) and
/// for an event that runs past the buffer.
bool ReadZwsEvent(Bytes bytes, std::size_t& pos, const WaveDurationFn& waveDuration,
                  ZwsEvent& out, std::string& error);

} // namespace songfiles
