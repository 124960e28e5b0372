/*
 * Hosts one media object effect and pushes PCM blocks through it, with the caller's buffer holding
 * both the input and the result. Create makes the effect and settles which of two paths applies,
 * SetFormat fixes the format and the smallest block, and Process refuses to run before both have
 * succeeded. EndOfStream changes what later Process calls do, and Flush puts the effect back to
 * taking input. The output adapter is lent the caller's memory for a single call and outlives the
 * effects it serves.
 */
#include "pluginhost/ui/CAuditionSink.h"

#include "platform/dmo/EffectCreation.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pluginui {
namespace {

/// In-place flag: the input is silence (the end of the stream was signalled).
constexpr DWORD kInPlaceZero = 0x1;

} // namespace

// The adapter is reference counted, so an effect may still hold it. Detaching the memory first
// means nobody is left with a pointer into a caller's buffer.
CAuditionSink::~CAuditionSink() {
  if (m_output) m_output->Attach(nullptr, 0);
  ReleaseEffect();
}

// The block size is left as it was, because Process checks m_formatSet before it looks at the
// size.
void CAuditionSink::ReleaseEffect() {
  m_inPlace = nullptr;
  m_effect = nullptr;
  m_formatSet = false;
  m_endOfStream = false;
}

HRESULT CAuditionSink::Create(REFCLSID clsid, DWORD flags) {
  ReleaseEffect();
  com::ComPtr<IMediaObject> effect;
  HRESULT hr = dmo::CreateEffect(clsid, (flags & kCreateViaFactory) != 0, effect);
  if (FAILED(hr)) return hr;
  if (!effect) return E_NOINTERFACE;
  m_effect = effect;
  // A failed query is a normal outcome here: a null m_inPlace is what selects the streaming path
  // everywhere else in the class.
  m_effect.As(m_inPlace);
  if (!m_inPlace && !m_output) {
    try {
      m_output = com::MakeObject<dmo::CMediaBuffer>();
    } catch (const std::bad_alloc&) {
      ReleaseEffect();
      return E_OUTOFMEMORY;
    }
  }
  return S_OK;
}

HRESULT CAuditionSink::QueryEffect(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!m_effect) return E_FAIL;
  return m_effect->QueryInterface(iid, object);
}

HRESULT CAuditionSink::SetFormat(const WAVEFORMATEX& format, DWORD* blockSize) {
  if (!m_effect) return E_FAIL;
  // The old output type goes first so that the effect does not have to judge the new input type
  // against the previous output format.
  if (m_formatSet) m_effect->SetOutputType(0, nullptr, DMO_SET_TYPEF_CLEAR);
  DMO_MEDIA_TYPE type{};
  HRESULT hr = MoInitMediaType(&type, sizeof(WAVEFORMATEX));
  if (FAILED(hr)) return hr;
  type.majortype = MEDIATYPE_Audio;
  type.subtype = MEDIASUBTYPE_PCM;
  type.formattype = FORMAT_WaveFormatEx;
  type.bFixedSizeSamples = TRUE;
  type.lSampleSize = format.nBlockAlign;
  // MoInitMediaType allocated pbFormat with exactly this size, so only the plain record is copied
  // and no extra format bytes may follow it.
  std::memcpy(type.pbFormat, &format, sizeof format);
  hr = m_effect->SetInputType(0, &type, 0);
  if (SUCCEEDED(hr)) hr = m_effect->SetOutputType(0, &type, 0);
  // Freed before the result is checked, so a refused type does not leak the format block.
  MoFreeMediaType(&type);
  if (FAILED(hr)) return hr;
  if (m_inPlace) {
    m_blockSize = format.nBlockAlign;
  } else {
    DWORD in = 0, lookahead = 0, alignment = 0, out = 0;
    m_effect->GetInputSizeInfo(0, &in, &lookahead, &alignment);
    m_effect->GetOutputSizeInfo(0, &out, &alignment);
    // One buffer serves as input and then as output, so it must satisfy both: an input size of
    // 1024 and an output size of 4096 give 4096.
    m_blockSize = std::max(in, out);
  }
  if (blockSize) *blockSize = m_blockSize;
  m_formatSet = true;
  return S_OK;
}

HRESULT CAuditionSink::SetFormat(const audiofiles::WaveFormat& format) {
  WAVEFORMATEX wave{};
  wave.wFormatTag = format.formatTag;
  wave.nChannels = format.channels;
  wave.nSamplesPerSec = format.samplesPerSec;
  wave.nAvgBytesPerSec = format.avgBytesPerSec;
  wave.nBlockAlign = format.blockAlign;
  wave.wBitsPerSample = format.bitsPerSample;
  return SetFormat(wave, nullptr);
}

int CAuditionSink::Process(void* buffer, std::uint32_t bytes, std::uint32_t& produced) {
  produced = 0;
  if (!m_formatSet) return E_FAIL;
  if (!buffer || bytes < m_blockSize) return E_INVALIDARG;
  auto* data = static_cast<BYTE*>(buffer);
  if (m_inPlace) {
    const HRESULT hr = m_inPlace->Process(bytes, data, 0, m_endOfStream ? kInPlaceZero : 0);
    if (FAILED(hr)) return hr;
    produced = bytes;
    // S_FALSE only says the output is silence; an in-place effect holds nothing back.
    return 0;
  }
  if (!m_endOfStream) {
    // The effect may keep a reference to its input after ProcessInput returns, and the output
    // overwrites the caller's buffer, so the input needs memory of its own.
    auto input = com::MakeObject<dmo::CMediaBuffer>();
    BYTE* copy = nullptr;
    if (FAILED(input->Allocate(bytes, &copy))) return E_OUTOFMEMORY;
    std::memcpy(copy, data, bytes);
    const HRESULT hr = m_effect->ProcessInput(0, input.Get(), 0, 0, 0);
    if (FAILED(hr)) return hr;
  }
  m_output->Attach(data, bytes);
  DMO_OUTPUT_DATA_BUFFER out{m_output.Get(), 0, 0, 0};
  DWORD status = 0;
  const HRESULT hr = m_effect->ProcessOutput(0, 1, &out, &status);
  DWORD length = 0;
  // The length must be read before the adapter is detached. Detaching comes before the failure
  // check so that the caller's memory is let go on both outcomes.
  m_output->GetBufferAndLength(nullptr, &length);
  m_output->Attach(nullptr, 0);
  if (FAILED(hr)) return hr;
  produced = length;
  return (out.dwStatus & DMO_OUTPUT_DATA_BUFFERF_INCOMPLETE) ? 1 : 0;
}

HRESULT CAuditionSink::EndOfStream() {
  if (!m_formatSet) return E_FAIL;
  if (m_endOfStream) return S_OK;
  // Only a streaming effect is told now; an in-place effect learns of the end through the silence
  // flag in its next Process call.
  if (!m_inPlace) m_effect->Discontinuity(0);
  m_endOfStream = true;
  return S_OK;
}

HRESULT CAuditionSink::Flush() {
  if (!m_formatSet) return E_FAIL;
  m_endOfStream = false;
  return m_effect->Flush();
}

} // namespace pluginui
