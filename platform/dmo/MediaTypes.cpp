/*
 * Builds, copies, frees and reads DMO_MEDIA_TYPE records whose format block is task memory.
 * MoInitMediaType is the base: the copy and the audio writer both get a cleared record and a
 * zeroed block from it, then fill in the rest. InitAudioMediaType and ReadAudioMediaType are
 * counterparts that move a WAVEFORMATEX into and out of the raw block. What the first three fill
 * must later go to MoFreeMediaType.
 */
#include "platform/dmo/MediaTypes.h"

#include "platform/com/TaskMemory.h"

#include <cstring>

HRESULT MoInitMediaType(DMO_MEDIA_TYPE* type, ULONG formatBytes) {
  if (!type) return E_POINTER;
  *type = DMO_MEDIA_TYPE{};
  if (formatBytes == 0) return S_OK;
  type->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(formatBytes));
  if (!type->pbFormat) return E_OUTOFMEMORY;
  std::memset(type->pbFormat, 0, formatBytes);
  type->cbFormat = formatBytes;
  return S_OK;
}

HRESULT MoFreeMediaType(DMO_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  // A null block is accepted here. Clearing the record afterwards means a second call finds
  // nothing left to free or release.
  CoTaskMemFree(type->pbFormat);
  if (type->pUnk) type->pUnk->Release();
  *type = DMO_MEDIA_TYPE{};
  return S_OK;
}

HRESULT MoCopyMediaType(DMO_MEDIA_TYPE* target, const DMO_MEDIA_TYPE* source) {
  if (!target || !source) return E_POINTER;
  // The size counts only when there is a block: a source with a null pbFormat and a stale cbFormat
  // of 18 gives a copy with neither.
  const HRESULT hr = MoInitMediaType(target, source->pbFormat ? source->cbFormat : 0);
  if (FAILED(hr)) return hr;
  // The whole-record assignment below overwrites both fields with the source's, so the new block
  // is kept aside and put back. Otherwise both records would own one block and the new one would
  // leak.
  BYTE* format = target->pbFormat;
  const ULONG formatBytes = target->cbFormat;
  *target = *source;
  target->pbFormat = format;
  target->cbFormat = formatBytes;
  if (format) std::memcpy(format, source->pbFormat, formatBytes);
  if (target->pUnk) target->pUnk->AddRef();
  return S_OK;
}

namespace dmo {

HRESULT InitAudioMediaType(DMO_MEDIA_TYPE* type, const AudioFormat& format) {
  if (!type) return E_POINTER;
  // Checked before anything is written, so a refused format leaves the record untouched.
  if (format.channels < 1 || format.sampleRate < 1) return E_INVALIDARG;
  const HRESULT hr = MoInitMediaType(type, sizeof(WAVEFORMATEX));
  if (FAILED(hr)) return hr;
  const bool isFloat = format.kind == SampleKind::Float32;
  const int bytes = format.BytesPerSample();
  type->majortype = MEDIATYPE_Audio;
  type->subtype = isFloat ? MEDIASUBTYPE_IEEE_FLOAT : MEDIASUBTYPE_PCM;
  type->bFixedSizeSamples = TRUE;
  // One sample covers all channels: 6 channels of Float32 give 4 * 6 = 24 bytes.
  type->lSampleSize = static_cast<ULONG>(bytes * format.channels);
  type->formattype = FORMAT_WaveFormatEx;
  WAVEFORMATEX wave{};
  wave.wFormatTag = isFloat ? WAVE_FORMAT_IEEE_FLOAT : WAVE_FORMAT_PCM;
  wave.nChannels = static_cast<WORD>(format.channels);
  wave.nSamplesPerSec = static_cast<DWORD>(format.sampleRate);
  wave.nBlockAlign = static_cast<WORD>(bytes * format.channels);
  wave.nAvgBytesPerSec = wave.nSamplesPerSec * wave.nBlockAlign;
  wave.wBitsPerSample = static_cast<WORD>(8 * bytes);
  wave.cbSize = 0;
  std::memcpy(type->pbFormat, &wave, sizeof wave);
  return S_OK;
}

std::optional<AudioFormat> ReadAudioMediaType(const DMO_MEDIA_TYPE& type) {
  if (type.majortype != MEDIATYPE_Audio || type.formattype != FORMAT_WaveFormatEx) return {};
  if (!type.pbFormat || type.cbFormat < sizeof(WAVEFORMATEX)) return {};
  WAVEFORMATEX wave;
  std::memcpy(&wave, type.pbFormat, sizeof wave);
  // The subtype field is not consulted; the tag inside the block decides the sample kind.
  WORD tag = wave.wFormatTag;
  if (tag == WAVE_FORMAT_EXTENSIBLE) {
    // The extensible form needs 18 + 22 = 40 bytes, and its header has to announce the 22 extra
    // ones.
    if (type.cbFormat < sizeof(WAVEFORMATEXTENSIBLE) || wave.cbSize < 22) return {};
    WAVEFORMATEXTENSIBLE extensible;
    std::memcpy(&extensible, type.pbFormat, sizeof extensible);
    // The sub-format is turned back into a plain tag, so both forms pass the same bit, channel and
    // block checks below.
    if (extensible.SubFormat == MEDIASUBTYPE_PCM) {
      tag = WAVE_FORMAT_PCM;
    } else if (extensible.SubFormat == MEDIASUBTYPE_IEEE_FLOAT) {
      tag = WAVE_FORMAT_IEEE_FLOAT;
    } else {
      return {};
    }
  }
  AudioFormat format;
  if (tag == WAVE_FORMAT_IEEE_FLOAT && wave.wBitsPerSample == 32) {
    format.kind = SampleKind::Float32;
  } else if (tag == WAVE_FORMAT_PCM && wave.wBitsPerSample == 16) {
    format.kind = SampleKind::Int16;
  } else {
    return {};
  }
  // The upper rate limit is the largest int, because sampleRate is an int.
  if (wave.nChannels < 1 || wave.nChannels > 8 || wave.nSamplesPerSec == 0 ||
      wave.nSamplesPerSec > 0x7FFFFFFF)
    return {};
  if (wave.nBlockAlign != format.BytesPerSample() * wave.nChannels) return {};
  format.channels = wave.nChannels;
  format.sampleRate = static_cast<int>(wave.nSamplesPerSec);
  return format;
}

} // namespace dmo
