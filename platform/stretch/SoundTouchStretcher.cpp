/*
 * Stretches interleaved 16-bit blocks through one SoundTouch engine, converting to float on the
 * way in and back on the way out. Setup has to succeed before Process; it creates the engine on
 * first use and reconfigures the same one later. The engine, the channel count and the scratch
 * buffers are shared by both methods without a lock, so calls must not overlap.
 */
#include "platform/stretch/SoundTouchStretcher.h"

#include "platform/com/Border.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cstring>

namespace stretch {

SoundTouchStretcher::SoundTouchStretcher() = default;
// Defined here, where SoundTouch is a complete type, because unique_ptr needs that to delete the
// engine.
SoundTouchStretcher::~SoundTouchStretcher() = default;

HRESULT SoundTouchStretcher::Setup(std::int32_t channels, std::int32_t sampleRate, std::int32_t bitsPerSample,
                                   double ratio) {
  // The ratio test is written as a negated range so that NaN, which fails both comparisons, is
  // rejected too.
  if ((channels != 1 && channels != 2) || sampleRate <= 0 || bitsPerSample != 16 || !(ratio >= 0.1 && ratio <= 10))
    return E_INVALIDARG;
  const HRESULT made = com::CallAtBorder([&] {
    if (!m_engine) m_engine = std::make_unique<soundtouch::SoundTouch>();
    m_engine->clear();
    m_engine->setChannels(static_cast<unsigned>(channels));
    m_engine->setSampleRate(static_cast<unsigned>(sampleRate));
    m_engine->setTempo(ratio);
  });
  if (FAILED(made)) return made;
  m_channels = channels;
  return S_OK;
}

HRESULT SoundTouchStretcher::Process(const std::int16_t* input, std::int16_t* output, std::int32_t inputFrames,
                                     std::int32_t outputFrames) {
  if (!m_engine || m_channels == 0) return E_FAIL;
  if ((inputFrames > 0 && !input) || (outputFrames > 0 && !output)) return E_POINTER;
  if (inputFrames < 0 || outputFrames < 0) return E_INVALIDARG;
  const auto inSamples = static_cast<std::size_t>(inputFrames) * static_cast<std::size_t>(m_channels);
  const auto outSamples = static_cast<std::size_t>(outputFrames) * static_cast<std::size_t>(m_channels);
  try {
    // The buffers only grow, so repeated blocks of the same size allocate nothing here.
    if (m_in.size() < inSamples) m_in.resize(inSamples);
    if (m_out.size() < outSamples) m_out.resize(outSamples);
    for (std::size_t i = 0; i < inSamples; ++i) m_in[i] = static_cast<float>(input[i]) / 32768.0f;
    // One block on its own: start clear, take it all in, and push out what the engine keeps.
    m_engine->clear();
    if (inputFrames > 0) m_engine->putSamples(m_in.data(), static_cast<unsigned>(inputFrames));
    m_engine->flush();
    // Takes at most outputFrames; anything beyond that stays in the engine until the next clear().
    const unsigned got = m_engine->receiveSamples(m_out.data(), static_cast<unsigned>(outputFrames));
    const std::size_t heard = std::size_t{got} * static_cast<std::size_t>(m_channels);
    for (std::size_t i = 0; i < heard; ++i) {
      // Full scale is asymmetric: 1.0 becomes 32768, which does not fit and is clamped to 32767.
      const float v = std::clamp(m_out[i] * 32768.0f, -32768.0f, 32767.0f);
      output[i] = static_cast<std::int16_t>(v);
    }
    // If 900 of 1000 stereo frames came out, samples 1800 to 1999 are silenced.
    std::fill(output + heard, output + outSamples, std::int16_t{0});
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

} // namespace stretch
