/*
 * Create hands out a device that Last then finds, so a test can set the fields GetStreamPosition
 * answers from and read what SetClockEvent recorded.
 */
#include "core/tests/FakeAudioDevice.h"

namespace core::testing {

HRESULT FakeAudioDevice::Create(ICoreAudio** device) {
  auto* made = new FakeAudioDevice;
  made->AddRef();
  // Holds no reference, so it is valid only while another keeps the device alive.
  s_last = made;
  *device = made;
  return S_OK;
}

// Echoes the list type: type 3 counts 3 devices.
HRESULT FakeAudioDevice::GetDeviceCount(LONG listType, LONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = listType;
  return S_OK;
}

HRESULT FakeAudioDevice::SetSampleRate(LONG rate) {
  switch (rate) {
    case 11025: case 22050: case 44100: case 48000: case 96000: return S_OK;
    default: return E_INVALIDARG;
  }
}

HRESULT FakeAudioDevice::SetClockEvent(sys::HANDLE event) {
  clockEvent = event;
  ++clockEventCalls;
  return S_OK;
}

HRESULT FakeAudioDevice::GetStreamPosition(core::CoreStreamPosition* out) {
  if (out == nullptr) return E_POINTER;
  if (!running) return E_FAIL;
  *out = position;
  return S_OK;
}

} // namespace core::testing
