#pragma once
// A player object for the client documents' own tests: connection points for both sinks,
// parameters that answer the meter, time conversion at a fixed scale (one tick is 10,000
// reference units), and, when asked for, a device interface. It has no song access.

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "player/PlayerContract.h"

namespace pluginclients::test {

class FakePlayer final : public com::ComObject<com::ConnectionPointContainerImpl, IMPParameters,
                                               IMPTimeConvert, IHostDevices> {
  using Base = com::ComObject<com::ConnectionPointContainerImpl, IMPParameters, IMPTimeConvert,
                              IHostDevices>;

 public:
  HRESULT QueryInterface(REFIID iid, void** object) override;

  HRESULT MPGetHostInfo(LPOLESTR* name, DWORD* version) override;
  HRESULT MPGetSongName(LPOLESTR* title, LPOLESTR* path) override;
  HRESULT MPGetParameter(REFGUID param, LONGLONG time, LONGLONG* changeTime, DWORD size,
                         void* value) override;
  HRESULT MPSetParameter(REFGUID param, LONGLONG time, DWORD size, const void* value) override;

  HRESULT MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD fromContext, LONGLONG* result,
                        _MPTIME_FORMAT to, DWORD toContext) override;
  HRESULT MPTimeToMeasure(LONGLONG, _MPTIME_FORMAT, DWORD, DWORD*, DWORD*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT MPMeasureToTime(DWORD, DWORD, DWORD, LONGLONG*, _MPTIME_FORMAT, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT MPGetResolution(_MPTIME_FORMAT format, DWORD* ticksPerQuarter) override;

  HRESULT GetDeviceDatabase(void** database) override;
  HRESULT GetDefaultPortDriver(GUID* classId) override;

  IUnknown* Unknown() { return static_cast<IConnectionPointContainer*>(this); }
  void FireTime(LONGLONG time) {
    m_time.Broadcast([&](IMPTimeSink* sink) { sink->MPOnTime(time); });
  }
  void FireNotify(tagMPMSG& msg) {
    m_notify.Broadcast([&](IMPNotificationSink* sink) { sink->MPNotify(&msg); });
  }

  DWORD resolution = 960;
  bool resolutionFails = false;
  DWORD denominatorCode = 2;
  bool withDevices = false;
  bool withTimeConvert = true;

 private:
  com::ConnectionPoint<IMPNotificationSink> m_notify{*this};
  com::ConnectionPoint<IMPTimeSink> m_time{*this};
};

} // namespace pluginclients::test
