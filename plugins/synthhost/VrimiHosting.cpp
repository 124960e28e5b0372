// Player-contract instruments: connected to the host object as their player, rendered as a
// media object of 16 channels.
#include "plugins/synthhost/ComInstrumentHosting.h"

#include "platform/com/ComRuntime.h"
#include "platform/dmo/MediaTypes.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/CSynthTable.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace synthhost {

namespace {

constexpr int kVrimiChannels = 16;
constexpr DWORD kQueueFlagsOffline = 128;
constexpr DWORD kQueueFlagsPlay = 85;

/// What the instrument sends is not wanted: every event is taken and dropped.
class DiscardingOutput final : public IMPAsyncOutput {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    *object = iid == IID_IUnknown || iid == IMPAsyncOutput::kIid ? static_cast<IMPAsyncOutput*>(this) : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  // The object is static, so the counts are constant and a Release never destroys it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MPOutput(tagMPEVENT*, _MPASYNC_MODE) override { return S_OK; }
};

DiscardingOutput g_discardingOutput;

/// Sets input, then output type of stream 0: 16-channel 16-bit PCM at `rate`. The format
/// header says 18 extra bytes follow it, so the block holds them (zero) and a reader that
/// trusts the header stays inside it. The output type's result, or the input type's failure.
HRESULT SetMediaTypes(IMediaObject* object, DWORD rate) {
  DMO_MEDIA_TYPE type{};
  constexpr ULONG kExtra = 18;
  // Allocates the format block, 18 header bytes plus 18 extra, which MoFreeMediaType below
  // releases whether or not the types were accepted.
  HRESULT hr = MoInitMediaType(&type, sizeof(WAVEFORMATEX) + kExtra);
  if (FAILED(hr)) return hr;
  type.majortype = MEDIATYPE_Audio;
  type.subtype = MEDIASUBTYPE_PCM;
  type.formattype = FORMAT_WaveFormatEx;
  WAVEFORMATEX wave{};
  wave.wFormatTag = WAVE_FORMAT_PCM;
  wave.nChannels = kVrimiChannels;
  wave.nSamplesPerSec = rate;
  // A frame is 16 channels of 2 bytes, 32 bytes in all; at 44100 Hz that makes 1411200 bytes per
  // second.
  wave.nAvgBytesPerSec = rate * 32;
  wave.nBlockAlign = 32;
  wave.wBitsPerSample = 16;
  wave.cbSize = kExtra;
  std::memcpy(type.pbFormat, &wave, sizeof(wave));
  hr = object->SetInputType(0, &type, 0);
  if (SUCCEEDED(hr)) hr = object->SetOutputType(0, &type, 0);
  MoFreeMediaType(&type);
  return hr;
}

// Sizes the buffer for one block, so 512 frames give 8192 samples, all zero. An allocation failure
// becomes false and does not leave as an exception.
bool MakeSampleBuffer(CSynthTable& entry) {
  try {
    entry.Vrimi().samples.assign(static_cast<std::size_t>(entry.BlockSize()) * kVrimiChannels, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

} // namespace

bool ConnectVrimi(CSynthTable& entry, DWORD classContext, _MPINITIALISE_MODE mode) {
  CMyDoc* owner = entry.Owner();
  VrimiState& v = entry.Vrimi();
  if (!owner) return false;
  // The flags are kept in the entry's state, whose address MPConnect receives below. Every mode
  // other than offline gets the play flags.
  v.queueFlags = mode == MPMODE_OFFLINE ? kQueueFlagsOffline : kQueueFlagsPlay;
  const std::optional<GUID> clsid = com::ParseGuid(entry.Info().clsid);
  if (!clsid || FAILED(com::CreateInstance(*clsid, v.instrument, classContext)) || !v.instrument) return false;
  if (FAILED(v.instrument->MPConnect(owner->HostUnknown(), &g_discardingOutput, mode, 0, &v.queueFlags)))
    return false;
  // Format selection is optional: an instrument without it still connects, but DeliverVrimiEvents
  // then has nothing to call. One that offers it must support music time, which is preferred, or
  // reference time, else the connect fails.
  if (SUCCEEDED(v.instrument.As(v.formatSelect)) && v.formatSelect) {
    DWORD current = 0, defaultFormat = 0, supported = 0;
    if (FAILED(v.formatSelect->MPGetFormats(&current, &defaultFormat, &supported))) return false;
    if (supported & MPTIME_MUSIC)
      v.format = MPTIME_MUSIC;
    else if (supported & MPTIME_REFERENCE)
      v.format = MPTIME_REFERENCE;
    else
      return false;
    if (FAILED(v.formatSelect->MPSetFormat(v.format))) return false;
  }
  v.instrument.As(v.mediaObject);
  v.instrument.As(v.inPlace);
  // Rendering needs both interfaces, yet missing ones or refused media types do not fail the
  // connect; only SetVrimiFormat reports a refusal.
  if (v.mediaObject && v.inPlace) SetMediaTypes(v.mediaObject.Get(), entry.SampleRate());
  return MakeSampleBuffer(entry);
}

HRESULT SetVrimiFormat(CSynthTable& entry) {
  VrimiState& v = entry.Vrimi();
  HRESULT hr = S_OK;
  if (v.mediaObject && v.inPlace) hr = SetMediaTypes(v.mediaObject.Get(), entry.SampleRate());
  // The buffer is made anew even when the types were refused, so its size follows the entry's
  // block size. A failed allocation hides the media type result.
  if (!MakeSampleBuffer(entry)) return E_FAIL;
  return hr;
}

HRESULT DeliverVrimiEvents(CSynthTable& entry, IMPEventList* list, void* window) {
  IMPFormatSelect* select = entry.Vrimi().formatSelect.Get();
  // Without a format selector the events are passed over and the call still succeeds.
  return select ? select->MPProcess(list, window) : S_OK;
}

void RenderVrimi(CSynthTable& entry, const AudioBlockRecord& block) {
  VrimiState& v = entry.Vrimi();
  if (!v.inPlace || v.samples.empty()) return;
  // Process works in place, so without this the last block's output would be the input of this
  // one.
  std::memset(v.samples.data(), 0, v.samples.size() * sizeof(std::int16_t));
  v.inPlace->Process(static_cast<ULONG>(v.samples.size() * sizeof(std::int16_t)),
                     reinterpret_cast<BYTE*>(v.samples.data()), 0, 0);
  // A block with fewer than 16 channels gets only the first ones: with 8, the instrument's
  // channels 8 to 15 are dropped.
  const std::size_t channels = block.channels ? std::min<std::size_t>(block.channelCount, kVrimiChannels) : 0;
  const std::size_t frames = v.samples.size() / kVrimiChannels;
  for (std::size_t k = 0; k < channels; ++k) {
    float* out = block.channels[k].buffer;
    if (!out) continue;
    // Adds to what the buffer already holds. Dividing by 32768 maps a sample of 16384 to 0.5 and
    // the lowest, -32768, to -1; the sum is not clipped.
    for (std::size_t f = 0; f < frames; ++f) out[f] += v.samples[f * kVrimiChannels + k] / 32768.0f;
  }
}

void UnloadVrimi(CSynthTable& entry) {
  VrimiState& v = entry.Vrimi();
  // The extra interfaces are released first, then the instrument is disconnected through the last
  // pointer held here and released.
  v.formatSelect = nullptr;
  v.mediaObject = nullptr;
  v.inPlace = nullptr;
  if (v.instrument) v.instrument->MPDisconnect();
  v.instrument = nullptr;
  // An empty buffer also makes RenderVrimi return early.
  v.samples = {};
}

} // namespace synthhost
