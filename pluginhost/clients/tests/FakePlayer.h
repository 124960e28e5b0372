#pragma once
// A player object for the client documents' own tests: connection points for both sinks,
// parameters that answer the meter, time conversion at a fixed scale (one tick is 10,000
// reference units), and, when asked for, a device interface. It has no song access.

#include "player/tests/FakePlayer.h"

namespace pluginclients::test {

class FakePlayer final : public player::testing::FakePlayer {
 public:
  FakePlayer() { refused = {IMPSongData::kIid, IMPPorts::kIid, IMPAsyncOutput::kIid}; }

  HRESULT QueryInterface(REFIID iid, void** object) override;

  HRESULT MPGetHostInfo(LPOLESTR* name, DWORD* version) override;
  HRESULT MPGetSongName(LPOLESTR* title, LPOLESTR* path) override;
  HRESULT MPGetParameter(REFGUID param, LONGLONG time, LONGLONG* changeTime, DWORD size,
                         void* value) override;
  HRESULT MPSetParameter(REFGUID, LONGLONG, DWORD, const void*) override { return E_FAIL; }

  HRESULT MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD fromContext, LONGLONG* result,
                        _MPTIME_FORMAT to, DWORD toContext) override;
  HRESULT MPGetResolution(_MPTIME_FORMAT format, DWORD* ticksPerQuarter) override;

  HRESULT GetDefaultPortDriver(GUID* classId) override;

  DWORD resolution = 960;
  bool resolutionFails = false;
  DWORD denominatorCode = 2;
  bool withDevices = false;
  bool withTimeConvert = true;
};

} // namespace pluginclients::test
