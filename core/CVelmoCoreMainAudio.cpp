// ICoreAudio of the core object: every call goes unchanged to the audio device.
#include "core/CVelmoCoreMain.h"

namespace core {

// Without a device the call returns E_FAIL and leaves `count` unwritten, so a caller must test the
// result before it reads the value. The other output parameters below follow the same rule.
HRESULT CVelmoCoreMain::GetDeviceCount(LONG listType, LONG* count) {
  return m_audio ? m_audio->GetDeviceCount(listType, count) : E_FAIL;
}

// With no device neither `text` nor `length` is touched: the buffer is not even made an empty
// string.
HRESULT CVelmoCoreMain::GetDeviceName(LONG listType, LONG index, char* text, LONG size,
                                      LONG* length) {
  return m_audio ? m_audio->GetDeviceName(listType, index, text, size, length) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetDeviceCaps(std::uintptr_t window, LONG listType, LONG index,
                                      LONG channels, void* record) {
  return m_audio ? m_audio->GetDeviceCaps(window, listType, index, channels, record) : E_FAIL;
}

HRESULT CVelmoCoreMain::SelectDevice(LONG listType, LONG index, LONG channels) {
  return m_audio ? m_audio->SelectDevice(listType, index, channels) : E_FAIL;
}

HRESULT CVelmoCoreMain::SetDeviceParam(LONG mode, LONG format) {
  return m_audio ? m_audio->SetDeviceParam(mode, format) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetDeviceParam(LONG type, LONG selector, void* record,
                                       std::intptr_t value) {
  return m_audio ? m_audio->GetDeviceParam(type, selector, record, value) : E_FAIL;
}

// No reference is added or released here. What happens to the client's count is up to the device,
// so a change to the ownership rules belongs there and not in this forwarder.
HRESULT CVelmoCoreMain::SetClient(IUnknown* client) {
  return m_audio ? m_audio->SetClient(client) : E_FAIL;
}

HRESULT CVelmoCoreMain::ReleaseClient() { return m_audio ? m_audio->ReleaseClient() : E_FAIL; }

HRESULT CVelmoCoreMain::SetSampleRate(LONG rate) {
  return m_audio ? m_audio->SetSampleRate(rate) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetChannelCounts(LONG* inputs, LONG* outputs) {
  return m_audio ? m_audio->GetChannelCounts(inputs, outputs) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetChannelInfo(LONG direction, LONG channel, CoreChannelInfo* record,
                                       LONG recordSize, LONG* needed) {
  return m_audio ? m_audio->GetChannelInfo(direction, channel, record, recordSize, needed) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetChannelFormat(LONG channel, CoreChannelFormat* record) {
  return m_audio ? m_audio->GetChannelFormat(channel, record) : E_FAIL;
}

HRESULT CVelmoCoreMain::Open(CoreOpenFormat* format) {
  return m_audio ? m_audio->Open(format) : E_FAIL;
}

// Closing with no device gives E_FAIL, not success, so teardown code must not take this result for
// a device that refused to close. Stop(), ReleaseClient() and FreeEffectList() answer in the same
// way.
HRESULT CVelmoCoreMain::Close() { return m_audio ? m_audio->Close() : E_FAIL; }

HRESULT CVelmoCoreMain::Start() { return m_audio ? m_audio->Start() : E_FAIL; }

HRESULT CVelmoCoreMain::Stop() { return m_audio ? m_audio->Stop() : E_FAIL; }

HRESULT CVelmoCoreMain::SetInputMonitor(const CoreInputMonitor* monitor) {
  return m_audio ? m_audio->SetInputMonitor(monitor) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetPerformance(LONG type, LONG* out, LONG* out2) {
  return m_audio ? m_audio->GetPerformance(type, out, out2) : E_FAIL;
}

// When there is no device, `flags` keeps what the caller put in it, so it needs a defined value
// before the call.
HRESULT CVelmoCoreMain::OnDeviceChange(DWORD code, const CoreDeviceBroadcast* header,
                                       DWORD* flags) {
  return m_audio ? m_audio->OnDeviceChange(code, header, flags) : E_FAIL;
}

HRESULT CVelmoCoreMain::SetSyncInterval(LONG ms) {
  return m_audio ? m_audio->SetSyncInterval(ms) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetSyncInterval(LONG* ms) {
  return m_audio ? m_audio->GetSyncInterval(ms) : E_FAIL;
}

// The handle is passed on without being duplicated here, so the event must outlive its use by the
// device. CoreEngines withdraws its event with a null handle before it ends the thread that waits
// on it.
HRESULT CVelmoCoreMain::SetClockEvent(sys::HANDLE event) {
  return m_audio ? m_audio->SetClockEvent(event) : E_FAIL;
}

// E_FAIL fails the SUCCEEDED test, so a caller that checks as the clock-follow loop does skips the
// position and never uses an unfilled record.
HRESULT CVelmoCoreMain::GetStreamPosition(CoreStreamPosition* position) {
  return m_audio ? m_audio->GetStreamPosition(position) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetEffectCount(LONG* count) {
  return m_audio ? m_audio->GetEffectCount(count) : E_FAIL;
}

HRESULT CVelmoCoreMain::GetEffectInfo(LONG index, CoreEffectInfo* record, LONG recordSize,
                                      LONG* needed) {
  return m_audio ? m_audio->GetEffectInfo(index, record, recordSize, needed) : E_FAIL;
}

HRESULT CVelmoCoreMain::FreeEffectList() { return m_audio ? m_audio->FreeEffectList() : E_FAIL; }

} // namespace core
