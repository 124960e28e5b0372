#pragma once
// An audio device for tests of the core object: it counts the live devices, answers a few calls
// with fixed results and serves a stream position that the test sets.

#include "core/ICoreAudio.h"
#include "platform/com/ComObject.h"

#include <atomic>

namespace core::testing {

class FakeAudioDevice final : public com::ComObject<ICoreAudio> {
 public:
  /// The factory for CoreServices::audioDevice.
  static HRESULT Create(ICoreAudio** device);
  /// Devices alive now.
  static int Alive() { return s_alive.load(); }
  /// The last device made (or null) and the state the test sets on it.
  static FakeAudioDevice* Last() { return s_last; }
  static void Reset() { s_last = nullptr; }

  /// What GetStreamPosition answers; `running` false makes it fail as a stopped device does.
  core::CoreStreamPosition position{};
  bool running = true;
  /// The event given by SetClockEvent (null when none).
  sys::HANDLE clockEvent = nullptr;
  int clockEventCalls = 0;

  HRESULT GetDeviceCount(LONG listType, LONG* count) override;
  HRESULT GetDeviceName(LONG listType, LONG index, char* text, LONG size, LONG* length) override {
    return E_NOTIMPL;
  }
  HRESULT GetDeviceCaps(std::uintptr_t window, LONG listType, LONG index, LONG channels,
                        void* record) override {
    return E_NOTIMPL;
  }
  HRESULT SelectDevice(LONG listType, LONG index, LONG channels) override { return E_NOTIMPL; }
  HRESULT SetDeviceParam(LONG mode, LONG format) override { return E_NOTIMPL; }
  HRESULT GetDeviceParam(LONG type, LONG selector, void* record, std::intptr_t value) override {
    return E_NOTIMPL;
  }
  HRESULT SetClient(IUnknown* client) override { return E_NOTIMPL; }
  HRESULT ReleaseClient() override { return E_NOTIMPL; }
  HRESULT SetSampleRate(LONG rate) override;
  HRESULT GetChannelCounts(LONG* inputs, LONG* outputs) override { return E_NOTIMPL; }
  HRESULT GetChannelInfo(LONG direction, LONG channel, core::CoreChannelInfo* record,
                         LONG recordSize, LONG* needed) override {
    return E_NOTIMPL;
  }
  HRESULT GetChannelFormat(LONG channel, core::CoreChannelFormat* record) override {
    return E_NOTIMPL;
  }
  HRESULT Open(core::CoreOpenFormat* format) override { return E_NOTIMPL; }
  HRESULT Close() override { return E_NOTIMPL; }
  HRESULT Start() override { return E_NOTIMPL; }
  HRESULT Stop() override { return E_NOTIMPL; }
  HRESULT SetInputMonitor(const core::CoreInputMonitor* monitor) override { return E_NOTIMPL; }
  HRESULT GetPerformance(LONG type, LONG* out, LONG* out2) override { return E_NOTIMPL; }
  HRESULT OnDeviceChange(DWORD code, const core::CoreDeviceBroadcast* header,
                         DWORD* flags) override {
    return E_NOTIMPL;
  }
  HRESULT SetSyncInterval(LONG ms) override { return E_NOTIMPL; }
  HRESULT GetSyncInterval(LONG* ms) override { return E_NOTIMPL; }
  HRESULT SetClockEvent(sys::HANDLE event) override;
  HRESULT GetStreamPosition(core::CoreStreamPosition* position) override;
  HRESULT GetEffectCount(LONG* count) override { return E_NOTIMPL; }
  HRESULT GetEffectInfo(LONG index, core::CoreEffectInfo* record, LONG recordSize,
                        LONG* needed) override {
    return E_NOTIMPL;
  }
  HRESULT FreeEffectList() override { return E_NOTIMPL; }

 private:
  FakeAudioDevice() { ++s_alive; }
  ~FakeAudioDevice() override { --s_alive; }

  static inline std::atomic<int> s_alive{0};
  static inline FakeAudioDevice* s_last = nullptr;
};

} // namespace core::testing
