/*
 * Renders part of a wave file through an effect and writes the result. Convert has Negotiate
 * settle a mode and an effect format once; both stay in the object and steer each later Run.
 * RunUnchecked then carries the samples through one byte buffer, with floats as the step between
 * source and effect format in the converting modes. Since the effect works in place and may return
 * fewer bytes than it got, the buffer is cut to the produced size after each call.
 */
#include "audiofiles/CAudioFileConverter.h"

#include "audiofiles/CRateConverter.h"
#include "audiofiles/CWaveClipMixer.h"
#include "audiofiles/CWaveFile.h"
#include "audiofiles/SampleCodec.h"
#include "audiofiles/TimeMath.h"
#include "platform/com/Border.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace audiofiles {
namespace {

constexpr std::uint32_t kTailFrames = 512;
// An effect that keeps saying more output is pending stops being asked after this much tail.
constexpr std::int64_t kMaxTailSeconds = 60;

// Interleaved floats from `rate` to `target` in one pass.
bool Resample(std::vector<float>& samples, int channels, std::uint32_t rate, std::uint32_t target, int quality) {
  CRateConverter c;
  if (c.SetFormat(channels, channels == 2, rate, target, quality == 0 ? 0 : 1) != S_OK) return false;
  const auto frames = static_cast<std::uint32_t>(samples.size() / static_cast<std::size_t>(channels));
  // No frames is a success that leaves the samples as they are.
  if (frames == 0) return true;
  std::uint32_t planned = 0;
  c.PlanBlock(frames, planned);
  std::vector<float> out(std::size_t{planned} * static_cast<std::size_t>(channels));
  void* ins[1] = {samples.data()};
  void* outs[1] = {out.data()};
  std::uint32_t produced = 0;
  if (c.Process(frames, ins, produced, outs) != S_OK) return false;
  // The plan only sizes the output; the count that Process reports decides how much is kept.
  out.resize(std::size_t{produced} * static_cast<std::size_t>(channels));
  samples.swap(out);
  return true;
}

} // namespace

HRESULT CAudioFileConverter::Convert(CAuditionSink* sink, const AudioConversionRequest* request, bool audition) {
  if (!sink || !request) return E_INVALIDARG;
  // Later calls reuse the settled mode and format, so they expect sources of the same format.
  if (!m_negotiated) {
    const HRESULT hr = Negotiate(*sink, *request);
    if (FAILED(hr)) return hr;
    if (m_mode == kModeNone) return E_FAIL;
  }
  return Run(*sink, *request, audition);
}

HRESULT CAudioFileConverter::Negotiate(CAuditionSink& sink, const AudioConversionRequest& request) {
  CWaveFile reader;
  WaveFormat source;
  if (const HRESULT hr = reader.ReadFormat(request.sourcePath, &source); FAILED(hr)) return hr;
  // Set only once the source's format is known, so an unreadable file leaves the next call free to
  // negotiate again. From here on the outcome is final, even when the effect refuses everything.
  m_negotiated = true;
  if (SUCCEEDED(sink.SetFormat(source))) {
    m_mode = kModeSource;
    m_effectFormat = source;
    return S_OK;
  }
  const auto target = static_cast<std::uint32_t>(std::max(0, request.targetRate));
  const bool sameRate = target == 0 || target == source.samplesPerSec;
  // In order of preference, with formats marked as skipped when they would repeat an earlier
  // attempt. A 16-bit source at 48000 Hz with a target of 44100 is offered as float at 48000, then
  // as float at 44100, and nothing else.
  struct Candidate {
    int mode;
    bool skipped;
    WaveFormat format;
  } candidates[] = {
      {kModeFloat, source.formatTag == kWaveFormatFloat, MakeWaveFormat(kWaveFormatFloat, source.channels, source.samplesPerSec, 32)},
      {kMode16, source.bitsPerSample == 16, MakeWaveFormat(kWaveFormatPcm, source.channels, source.samplesPerSec, 16)},
      {kModeFloatTarget, sameRate, MakeWaveFormat(kWaveFormatFloat, source.channels, target, 32)},
      {kMode16Target, source.bitsPerSample == 16 || sameRate, MakeWaveFormat(kWaveFormatPcm, source.channels, target, 16)},
  };
  for (const auto& c : candidates) {
    if (c.skipped || FAILED(sink.SetFormat(c.format))) continue;
    m_mode = c.mode;
    m_effectFormat = c.format;
    return S_OK;
  }
  m_mode = kModeNone;
  return S_OK;
}

HRESULT CAudioFileConverter::Run(CAuditionSink& sink, const AudioConversionRequest& request, bool audition) {
  if (m_mode == kModeNone) return E_FAIL;
  return com::CallAtBorder([&] { return RunUnchecked(sink, request, audition); });
}

HRESULT CAudioFileConverter::RunUnchecked(CAuditionSink& sink, const AudioConversionRequest& request, bool audition) {
  CWaveClipMixer reader;
  if (!reader.OpenWave(request.sourcePath)) return E_FAIL;
  const WaveFormat source = reader.InputFormat();
  const std::uint32_t rate = source.samplesPerSec;
  const std::int64_t available = reader.InputFrames();
  const std::int64_t skip = std::clamp<std::int64_t>(TimeToFrames(request.start, rate), 0, available);
  // Times are in units of 100 ns, so 5000 ms becomes 50000000 units, or 220500 frames at 44100 Hz.
  const std::int64_t wanted = audition ? TimeToFrames(std::int64_t{request.auditionLengthMs} * 10000, rate)
                                       : TimeToFrames(SaturatingAdd(request.end, -request.start), rate);
  // A stretch that runs past the end is cut to the frames left after the start; a negative length
  // becomes 0.
  const std::int64_t frames = std::clamp<std::int64_t>(wanted, 0, available - skip);
  if (!reader.SeekData(skip * source.blockAlign, SeekOrigin::Begin)) return E_FAIL;

  // The effect's samples, interleaved, in the negotiated format.
  const WaveFormat& effect = m_effectFormat;
  // Sized for the wider of source and float samples, because ConvertToFloat works in place: a
  // 16-bit stereo frame grows from 4 to 8 bytes.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(frames) * std::max<std::size_t>(source.blockAlign, source.channels * 4u));
  const std::size_t sourceBytes = static_cast<std::size_t>(frames) * source.blockAlign;
  if (reader.ReadData(buffer.data(), sourceBytes) != sourceBytes) return E_FAIL;
  reader.CloseWave();
  std::size_t effectFrames = static_cast<std::size_t>(frames);
  if (m_mode == kModeSource) {
    // The buffer's size is the byte count given to the effect, so the spare room for floats has to
    // go.
    buffer.resize(sourceBytes);
  } else {
    std::vector<float> floats(static_cast<std::size_t>(frames) * source.channels);
    if (!ConvertToFloat(source, static_cast<std::size_t>(frames), buffer.data())) return E_FAIL;
    std::memcpy(floats.data(), buffer.data(), floats.size() * 4);
    if (m_mode == kModeFloatTarget || m_mode == kMode16Target)
      if (!Resample(floats, source.channels, rate, effect.samplesPerSec, request.rateQuality)) return E_FAIL;
    // Resampling changes the number of frames, so it is counted anew.
    effectFrames = floats.size() / source.channels;
    buffer.assign(effectFrames * effect.blockAlign, 0);
    ConvertFromFloat(effect, buffer.data(), floats.data(), effectFrames);
  }

  std::uint32_t produced = 0;
  const auto bytes = static_cast<std::uint32_t>(std::min<std::size_t>(buffer.size(), 0xFFFFFFFFu));
  int pending = sink.Process(buffer.data(), bytes, produced);
  if (pending < 0) return E_FAIL;
  buffer.resize(std::min<std::size_t>(produced, buffer.size()));
  if (pending == 1) {
    sink.EndOfStream();
    const std::size_t block = std::size_t{kTailFrames} * effect.blockAlign;
    // For stereo float at 44100 Hz the limit is 60 * 352800 = 21168000 bytes of tail. It is tested
    // before each block, so the last one may pass it slightly.
    const std::size_t maxBytes = buffer.size() + static_cast<std::size_t>(kMaxTailSeconds) * effect.avgBytesPerSec;
    while (pending == 1 && buffer.size() < maxBytes) {
      const std::size_t at = buffer.size();
      // Silence is 0x80 in unsigned 8-bit samples and 0 in the other formats. The block's address
      // is taken after this call, as growing the vector may move its memory.
      buffer.resize(at + block, effect.bitsPerSample == 8 ? 0x80 : 0);
      pending = sink.Process(buffer.data() + at, static_cast<std::uint32_t>(block), produced);
      if (pending < 0) return E_FAIL;
      buffer.resize(at + std::min<std::size_t>(produced, block));
    }
  }

  // Back to the source's own format.
  effectFrames = buffer.size() / effect.blockAlign;
  std::vector<std::uint8_t> out;
  if (m_mode == kModeSource) {
    out.swap(buffer);
    out.resize(effectFrames * source.blockAlign);
  } else {
    std::vector<float> floats(effectFrames * effect.channels);
    // Room for the conversion in place again: 1000 bytes of 16-bit samples need 2000 as floats.
    buffer.resize(std::max(buffer.size(), floats.size() * 4));
    ConvertToFloat(effect, effectFrames, buffer.data());
    std::memcpy(floats.data(), buffer.data(), floats.size() * 4);
    if (m_mode == kModeFloatTarget || m_mode == kMode16Target)
      if (!Resample(floats, source.channels, effect.samplesPerSec, rate, request.rateQuality)) return E_FAIL;
    const std::size_t outFrames = floats.size() / source.channels;
    out.assign(outFrames * source.blockAlign, 0);
    ConvertFromFloat(source, out.data(), floats.data(), outFrames);
  }
  reader.SetOutputFormat(source);
  return reader.WriteWaveFile(request.outputPath, out.data(), out.size()) ? S_OK : E_FAIL;
}

} // namespace audiofiles
