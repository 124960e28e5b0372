#pragma once
// CAudioFileConverter: renders a stretch of a wave file through an audio effect into a new wave
// file of the source's own format. The first call finds a sample format the effect accepts (the
// source's own, else float or 16-bit at the source rate, else at the request's target rate);
// every call then reads the stretch, converts it into that format, lets the effect process it
// in one piece, collects the effect's tail in blocks of 512 frames of silence, converts the
// result back and writes the file (a temporary file that replaces the target only on success).
// [UI thread]

#include "audiofiles/CAuditionSink.h"

#include <cstdint>
#include <filesystem>

namespace audiofiles {

struct AudioConversionRequest {
  std::filesystem::path sourcePath;
  std::int64_t start = 0;  ///< 100 ns
  std::int64_t end = 0;    ///< 100 ns
  std::filesystem::path outputPath;
  std::int32_t auditionLengthMs = 5000;
  std::int32_t targetRate = 44100;  ///< the rate the effect may run at when it refuses the source's
  std::int32_t rateQuality = 1;     ///< 0 linear, 1 four-point
};

class CAudioFileConverter {
 public:
  /// The sample formats given to the effect.
  enum Mode : int {
    kModeNone = -1,          ///< nothing accepted: every run fails
    kModeSource = 0,         ///< the source samples unchanged
    kModeFloat = 1,          ///< 32-bit float at the source rate
    kMode16 = 2,             ///< 16-bit at the source rate
    kModeFloatTarget = 5,    ///< 32-bit float at the target rate
    kMode16Target = 6,       ///< 16-bit at the target rate
  };

  /// E_INVALIDARG without sink or request; negotiates on the first call (the reader's error when
  /// the source's format cannot be read, and the converter stays un-negotiated; E_FAIL when no
  /// format is accepted, now and on every later call), then runs. S_OK on success.
  HRESULT Convert(CAuditionSink* sink, const AudioConversionRequest* request, bool audition);
  /// Runs the negotiated mode: E_FAIL for no mode, a source that cannot be read, an effect
  /// failure or an output that cannot be written; E_OUTOFMEMORY when a buffer cannot be had.
  HRESULT Run(CAuditionSink& sink, const AudioConversionRequest& request, bool audition);

  /// Finds the sample format the effect takes for the request's source (what Convert does on
  /// its first call): the reader's error when the source's format cannot be read (nothing
  /// settled), else S_OK, also when nothing was accepted (GetMode() is then kModeNone).
  HRESULT Negotiate(CAuditionSink& sink, const AudioConversionRequest& request);
  bool Negotiated() const { return m_negotiated; }
  int GetMode() const { return m_mode; }

 private:
  HRESULT RunUnchecked(CAuditionSink& sink, const AudioConversionRequest& request, bool audition);

  bool m_negotiated = false;
  int m_mode = kModeNone;
  WaveFormat m_effectFormat;
};

} // namespace audiofiles
