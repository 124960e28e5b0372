#pragma once
// A device core's audio side whose device lists and probes a test sets, recording the calls
// that choose and set up devices.

#include "core/ICoreAudio.h"
#include "platform/com/ComObject.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace audioengine::testing {

/// Device lists by type; a device answers its probe when `works`, with `mask` as its 16-bit
/// rate mask (or, for a driver of list 0, its rate mask, channel counts and latency).
class ListedAudio final : public com::ComObject<ICoreAudio> {
 public:
  struct Device {
    std::string name;
    bool works = true;
    DWORD mask = 4;
    LONG inputs = 2, outputs = 2;
    LONG latency = 441;
  };
  std::map<LONG, std::vector<Device>> lists;
  std::vector<std::string> calls;
  /// What the control panel call answers, and the frame size of every direct device.
  HRESULT controlPanel = S_OK;
  LONG frameSize = 441;
  /// The last frame-size query of a direct device.
  core::CoreKsFrameQuery frameQuery;
  /// What setting the device mode answers (a failure refuses every configuration).
  HRESULT modeResult = S_OK;

  HRESULT GetDeviceCount(LONG type, LONG* count) override {
    *count = static_cast<LONG>(lists[type].size());
    return S_OK;
  }
  HRESULT GetDeviceName(LONG type, LONG index, char* text, LONG size, LONG* length) override {
    const auto& list = lists[type];
    if (index < 0 || index >= static_cast<LONG>(list.size())) return E_INVALIDARG;
    if (text) std::snprintf(text, std::size_t(size), "%s", list[index].name.c_str());
    *length = static_cast<LONG>(list[index].name.size() + 1);
    return S_OK;
  }
  HRESULT GetDeviceCaps(std::uintptr_t, LONG type, LONG index, LONG channels, void* record) override {
    const Device& d = lists[type].at(index);
    if (!d.works) return S_FALSE;
    if (type == 0) {
      auto* caps = static_cast<core::CoreAsioCaps*>(record);
      caps->inputChannels = d.inputs;
      caps->outputChannels = d.outputs;
      caps->rateMask = d.mask;
      caps->outputLatencyFrames = d.latency;
    } else {
      static_cast<core::CoreRateMasks*>(record)->masks[1] = d.mask;
    }
    return S_OK;
  }
  HRESULT SelectDevice(LONG type, LONG index, LONG channels) override {
    calls.push_back("select " + std::to_string(type) + " " + std::to_string(index) + " " + std::to_string(channels));
    return S_OK;
  }
  HRESULT SetDeviceParam(LONG mode, LONG format) override {
    calls.push_back("mode " + std::to_string(mode));
    return modeResult;
  }
  HRESULT GetDeviceParam(LONG type, LONG selector, void* record, std::intptr_t value) override {
    calls.push_back("param " + std::to_string(type) + " " + std::to_string(selector));
    if (type == 0 && selector == 0) return controlPanel;
    if (type == 2 && selector == 0) {
      frameQuery = *static_cast<const core::CoreKsFrameQuery*>(record);
      const auto& list = lists[frameQuery.isInput ? 5 : 6];
      if (frameQuery.device < 0 || frameQuery.device >= static_cast<LONG>(list.size())) return E_INVALIDARG;
      *reinterpret_cast<LONG*>(value) = frameSize;
    }
    return S_OK;
  }
  HRESULT SetClient(IUnknown*) override { return E_NOTIMPL; }
  HRESULT ReleaseClient() override { return E_NOTIMPL; }
  HRESULT SetSampleRate(LONG) override { return E_NOTIMPL; }
  HRESULT GetChannelCounts(LONG*, LONG*) override { return E_NOTIMPL; }
  HRESULT GetChannelInfo(LONG, LONG, core::CoreChannelInfo*, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT GetChannelFormat(LONG, core::CoreChannelFormat*) override { return E_NOTIMPL; }
  HRESULT Open(core::CoreOpenFormat*) override { return E_NOTIMPL; }
  HRESULT Close() override { return E_NOTIMPL; }
  HRESULT Start() override { return E_NOTIMPL; }
  HRESULT Stop() override { return E_NOTIMPL; }
  HRESULT SetInputMonitor(const core::CoreInputMonitor*) override { return E_NOTIMPL; }
  HRESULT GetPerformance(LONG, LONG*, LONG*) override { return E_NOTIMPL; }
  HRESULT OnDeviceChange(DWORD, const core::CoreDeviceBroadcast*, DWORD*) override { return E_NOTIMPL; }
  HRESULT SetSyncInterval(LONG) override { return E_NOTIMPL; }
  HRESULT GetSyncInterval(LONG*) override { return E_NOTIMPL; }
  HRESULT SetClockEvent(sys::HANDLE) override { return E_NOTIMPL; }
  HRESULT GetStreamPosition(core::CoreStreamPosition*) override { return E_NOTIMPL; }
  HRESULT GetEffectCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetEffectInfo(LONG, core::CoreEffectInfo*, LONG, LONG*) override { return E_NOTIMPL; }
  HRESULT FreeEffectList() override { return E_NOTIMPL; }
};

} // namespace audioengine::testing
