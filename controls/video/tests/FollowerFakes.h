#pragma once
// The fakes the video control's sync core is tested against: a player in 4/4 at 120 beats per
// minute with 960 ticks a quarter, and a clip whose position the test sets.

#include "controls/video/ClipFollower.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"

#include <atomic>
#include <vector>

namespace video::testing {

inline constexpr LONGLONG kTicksPerSecond = 1920;
inline constexpr REFERENCE_TIME kSecond = kUnitsPerSecond;

class FakePlayer final : public com::ComObject<com::ConnectionPointContainerImpl, IMPTimeConvert, IMPParameters> {
 public:
  HRESULT MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD, LONGLONG* result, _MPTIME_FORMAT to, DWORD) override {
    if (from != MPTIME_MUSIC || to != MPTIME_REFERENCE) return E_INVALIDARG;
    *result = time * kSecond / kTicksPerSecond;
    return S_OK;
  }
  HRESULT MPTimeToMeasure(LONGLONG, _MPTIME_FORMAT, DWORD, DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPMeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG* time, _MPTIME_FORMAT to, DWORD) override {
    if (to != MPTIME_REFERENCE) return E_INVALIDARG;
    const LONGLONG ticks = (static_cast<LONGLONG>(measure - 1) * 4 + (beat - 1)) * 960 + tick;
    *time = ticks * kSecond / kTicksPerSecond;
    return S_OK;
  }
  HRESULT MPGetResolution(_MPTIME_FORMAT, DWORD* ticks) override {
    *ticks = 960;
    return S_OK;
  }
  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPGetSongName(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override {
    if (param != MPPARAM_TRANSPORT || size != sizeof(DWORD)) return E_INVALIDARG;
    *static_cast<DWORD*>(value) = transport.load();
    return S_OK;
  }
  HRESULT MPSetParameter(REFGUID, LONGLONG, DWORD, const void*) override { return E_NOTIMPL; }

  void FireTime(LONGLONG ticks) { m_time.Broadcast([&](IMPTimeSink* sink) { sink->MPOnTime(ticks); }); }
  void FireTransport(DWORD word) {
    tagMPMSG message{};
    message.guidType = MPMSG_TRANSPORT_CHANGED;
    message.dwValue = word;
    m_notify.Broadcast([&](IMPNotificationSink* sink) { sink->MPNotify(&message); });
  }

  IUnknown* Unknown() { return static_cast<IMPTimeConvert*>(this); }
  std::atomic<DWORD> transport{0};

 private:
  com::ConnectionPoint<IMPTimeSink> m_time{*this};
  com::ConnectionPoint<IMPNotificationSink> m_notify{*this};
};

class FakeClip final : public ClipMedia {
 public:
  REFERENCE_TIME Position() override { return position; }
  void SetPosition(REFERENCE_TIME p) override {
    position = p;
    seeks.push_back(p);
  }
  bool Run() override {
    running = true;
    return runWorks;
  }
  void Pause() override { running = false; }
  void StopWhenReady() override { stopped = true; }
  void SetRate(double r) override { rate = r; }
  REFERENCE_TIME position = 0;
  std::vector<REFERENCE_TIME> seeks;
  bool running = false, stopped = false, runWorks = true;
  double rate = 1.0;
};

/// The control's own sinks as they hand the player's calls to its follower.
class FollowerSink final : public com::ComObject<IMPTimeSink, IMPNotificationSink> {
 public:
  explicit FollowerSink(ClipFollower& f) : m_f(f) {}
  HRESULT MPOnTime(LONGLONG ticks) override {
    m_f.OnTime(ticks);
    return S_OK;
  }
  HRESULT MPNotify(tagMPMSG* message) override {
    m_f.OnNotify(*message);
    return S_OK;
  }

 private:
  ClipFollower& m_f;
};

} // namespace video::testing
