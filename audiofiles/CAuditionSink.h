#pragma once
// CAuditionSink: the effect host that audio file conversion renders through (the application
// wraps a media-object effect in it). Only the three calls the converter needs.

#include "audiofiles/WaveFormat.h"
#include "platform/com/HResult.h"

#include <cstdint>

namespace audiofiles {

class CAuditionSink {
 public:
  virtual ~CAuditionSink() = default;
  /// Sets the effect's input and output to `format`; fails when the effect refuses it.
  virtual HRESULT SetFormat(const WaveFormat& format) = 0;
  /// Processes `bytes` bytes in `buffer` in place; `produced` gets the bytes of output now in
  /// the buffer. 1 while more output is pending, 0 when done, negative on failure.
  virtual int Process(void* buffer, std::uint32_t bytes, std::uint32_t& produced) = 0;
  /// Marks the end of the input.
  virtual HRESULT EndOfStream() = 0;
};

} // namespace audiofiles
