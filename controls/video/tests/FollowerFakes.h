/*
 * Stands in for both neighbours of the follower, so that its timing logic runs without a device or
 * a decoder. Ticks and messages reach it through the sink, it asks the player to convert times,
 * and the clip records the commands it receives. Tests steer it by setting public fields on the
 * fakes.
 */
#pragma once
// The fakes the video control's sync core is tested against: a player in 4/4 at 120 beats per
// minute with 960 ticks a quarter, and a clip whose position the test sets.

#include "controls/video/ClipFollower.h"
#include "platform/com/ComObject.h"
#include "player/tests/FakePlayer.h"

#include <atomic>
#include <vector>

namespace video::testing {

// 120 beats a minute are 2 quarters a second, and 2 * 960 ticks make 1920.
inline constexpr LONGLONG kTicksPerSecond = 1920;
inline constexpr REFERENCE_TIME kSecond = kUnitsPerSecond;

class FakePlayer final : public player::testing::FakePlayer {
 public:
  FakePlayer() { refused = {IMPSongData::kIid, IMPPorts::kIid, IHostDevices::kIid, IMPAsyncOutput::kIid}; }

  // Multiplies before dividing to keep fractions of a second: 960 ticks give 960 * 10,000,000 /
  // 1920 = 5,000,000 units, where dividing first would give 0.
  HRESULT MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD, LONGLONG* result, _MPTIME_FORMAT to, DWORD) override {
    if (from != MPTIME_MUSIC || to != MPTIME_REFERENCE) return E_INVALIDARG;
    *result = time * kSecond / kTicksPerSecond;
    return S_OK;
  }
  HRESULT MPMeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG* time, _MPTIME_FORMAT to, DWORD) override {
    if (to != MPTIME_REFERENCE) return E_INVALIDARG;
    *time = player::testing::FourFourTime(measure, beat, tick) * kSecond / kTicksPerSecond;
    return S_OK;
  }
  HRESULT MPGetResolution(_MPTIME_FORMAT, DWORD* ticks) override {
    *ticks = player::testing::kTicksPerQuarter;
    return S_OK;
  }
  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override {
    if (param != MPPARAM_TRANSPORT || size != sizeof(DWORD)) return E_INVALIDARG;
    *static_cast<DWORD*>(value) = transport.load();
    return S_OK;
  }

  // Announces the word without storing it in `transport`, so a test that also needs MPGetParameter
  // to report it must set that field itself.
  void FireTransport(DWORD word) { Announce(MPMSG_TRANSPORT_CHANGED, word); }

  std::atomic<DWORD> transport{0};
};

class FakeClip final : public ClipMedia {
 public:
  REFERENCE_TIME Position() override { return position; }
  // Logs each seek made through the interface; a test that assigns `position` directly moves the
  // clip without adding to `seeks`.
  void SetPosition(REFERENCE_TIME p) override {
    position = p;
    seeks.push_back(p);
  }
  // Sets `running` even when `runWorks` is false, so the flag shows that a run was requested, not
  // that it succeeded.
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
  // Held by reference and not owned, so the follower must outlive each call made to this sink.
  ClipFollower& m_f;
};

} // namespace video::testing
