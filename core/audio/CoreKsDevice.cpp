#include "core/audio/CoreKsDevice.h"

namespace core::audio {

namespace {

constexpr LONG kCoreKsDeviceRates[] = {11025, 22050, 44100, 48000, 96000};

// Both lists are empty, so every index fails its lookup.
constexpr LONG kDevices = 0;

bool Exists(LONG index) { return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(kDevices); }

} // namespace

HRESULT CoreKsDevice::GetDeviceCount(int, LONG* count) const {
  if (!count) return E_POINTER;
  *count = kDevices;
  return S_OK;
}

HRESULT CoreKsDevice::GetDeviceName(int, LONG index, char* text, LONG size, LONG* length) const {
  if (text && size == 0) return E_INVALIDARG;
  return Exists(index) ? S_OK : E_INVALIDARG;
}

HRESULT CoreKsDevice::GetDeviceCaps(int direction, LONG index, LONG channels, CoreRateMasks* masks) const {
  if (!masks) return E_POINTER;
  *masks = {};
  if (channels != 2 && !(channels == 1 && direction == 0)) return E_INVALIDARG;
  return Exists(index) ? S_OK : E_INVALIDARG;
}

HRESULT CoreKsDevice::SelectDevice(int direction, LONG index, LONG channels) {
  if (direction == 0 && index == -1) {
    m_captureIndex = -1;
    return S_OK;
  }
  if (channels != 2 && !(channels == 1 && direction == 0)) return E_INVALIDARG;
  return Exists(index) ? S_OK : E_INVALIDARG;
}

HRESULT CoreKsDevice::SetFormat(LONG) {
  // No selected device has any rate for any format.
  return E_FAIL;
}

HRESULT CoreKsDevice::Control(LONG selector, void* record, std::intptr_t value) {
  auto* words = static_cast<LONG*>(record);
  switch (selector) {
    case 0: {
      const auto* query = static_cast<const CoreKsFrameQuery*>(record);
      if (!query || !value) return E_POINTER;
      // No device here has a rate in any layout, so none has a frame size to give.
      return E_INVALIDARG;
    }
    case 1:
      if (!words) return E_POINTER;
      words[0] = m_framesInBuffer;
      words[1] = m_bufferCount;
      words[2] = m_looped;
      return S_OK;
    case 2:
      if (!words) return E_POINTER;
      if (words[0] == 0 || words[1] <= 1 || (words[2] != 0 && words[2] != 1)) return E_INVALIDARG;
      m_framesInBuffer = words[0];
      m_bufferCount = words[1];
      m_looped = words[2];
      return S_OK;
    default:
      return E_NOTIMPL;
  }
}

HRESULT CoreKsDevice::SetSampleRate(bool check, LONG rate) {
  for (LONG i = 0; i < 5; ++i) {
    if (kCoreKsDeviceRates[i] != rate) continue;
    if (check) return E_FAIL;  // the common mask of an empty selection is 0
    m_rateIndex = i;
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT CoreKsDevice::GetChannelCounts(LONG* inputs, LONG* outputs) const {
  if (!inputs || !outputs) return E_POINTER;
  *inputs = m_captureIndex == -1 ? 0 : 2;
  *outputs = 2;
  return S_OK;
}

HRESULT CoreKsDevice::GetChannelInfo(LONG direction, LONG, CoreChannelInfo*, LONG, LONG*) const {
  if (direction != 0 && m_captureIndex == -1) return E_INVALIDARG;
  return E_FAIL;  // the selected device is not in the (empty) list
}

HRESULT CoreKsDevice::GetChannelFormat(LONG, CoreChannelFormat* record) const {
  if (!record) return E_POINTER;
  return E_FAIL;  // no capture pin is ever open
}

HRESULT CoreKsDevice::Open(CoreOpenFormat*) { return E_FAIL; }

} // namespace core::audio
