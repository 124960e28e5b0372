#pragma once
// IAudioStretcher: the outside time-stretching component that wave clips read through when
// the song's tempo is scaled. It changes the length of interleaved 16-bit audio without
// changing its pitch. Any class that implements the two methods may be registered under
// CLSID_AudioStretcher; the one shipped here (zolmstretch) runs SoundTouch.

#include "platform/com/Unknown.h"

#include <cstdint>

struct IAudioStretcher : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{559FC57C-A5A3-4581-A11E-3F6A6536AC4F}");

  /// Prepares for `channels` (1 or 2) channels of `bitsPerSample` (16) bits at `sampleRate`,
  /// with `ratio` input frames taken per output frame (the tempo percentage x 0.01; below 1
  /// stretches). Clears what an earlier stream left. E_INVALIDARG for other formats or a ratio
  /// outside 0.1 .. 10. [one thread at a time]
  virtual HRESULT Setup(std::int32_t channels, std::int32_t sampleRate, std::int32_t bitsPerSample,
                        double ratio) = 0;

  /// Stretches the `inputFrames` frames of `input` into exactly `outputFrames` frames of
  /// `output` (cut, or ended with silence, where the two counts do not match the ratio). Each
  /// call stretches its block on its own, so callers may feed overlapping blocks and crossfade
  /// them. E_FAIL before Setup, E_POINTER for a null buffer with a non-zero count.
  virtual HRESULT Process(const std::int16_t* input, std::int16_t* output, std::int32_t inputFrames,
                          std::int32_t outputFrames) = 0;

 protected:
  ~IAudioStretcher() = default;
};

inline constexpr IID IID_IAudioStretcher = IAudioStretcher::kIid;
inline constexpr CLSID CLSID_AudioStretcher = com::GuidLiteral("{E7C7867D-7B11-4362-BE7B-E0C5B917C0D5}");
