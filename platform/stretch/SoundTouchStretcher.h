/*
 * Declares the stretcher with its engine behind a forward declaration, so that includers do not
 * need the SoundTouch headers.
 */
#pragma once
// SoundTouchStretcher: IAudioStretcher over the SoundTouch library (tempo change with the
// pitch kept).

#include "platform/com/ComObject.h"
#include "platform/stretch/IAudioStretcher.h"

#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace stretch {

class SoundTouchStretcher final : public com::ComObject<IAudioStretcher> {
 public:
  SoundTouchStretcher();

  HRESULT Setup(std::int32_t channels, std::int32_t sampleRate, std::int32_t bitsPerSample, double ratio) override;
  HRESULT Process(const std::int16_t* input, std::int16_t* output, std::int32_t inputFrames,
                  std::int32_t outputFrames) override;

 private:
  // Private, so outside code can neither delete the object directly nor place it on the stack.
  ~SoundTouchStretcher() override;

  std::unique_ptr<soundtouch::SoundTouch> m_engine;
  // Stays 0 until a Setup succeeds.
  int m_channels = 0;
  // Interleaved float scratch, kept between Process calls.
  std::vector<float> m_in;
  std::vector<float> m_out;
};

} // namespace stretch
