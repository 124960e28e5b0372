/*
 * Supplies the scripted answers behind the client document tests: fixed names, one meter, linear
 * time conversion and a resolution. Public fields steer the replies and are read on each call, so
 * a test can change them midway.
 */
#include "pluginhost/clients/tests/FakePlayer.h"

#include "player/TaskMemory.h"

#include <cstring>

namespace pluginclients::test {

HRESULT FakePlayer::QueryInterface(REFIID iid, void** object) {
  // The class implements both interfaces, so hiding one means refusing it here. The out pointer is
  // cleared, as COM requires on failure.
  if ((!withDevices && iid == IHostDevices::kIid) ||
      (!withTimeConvert && iid == IMPTimeConvert::kIid)) {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  return player::testing::FakePlayer::QueryInterface(iid, object);
}

// Strings are allocated as task memory, which the caller must free.
HRESULT FakePlayer::MPGetHostInfo(LPOLESTR* name, DWORD* version) {
  *name = player::TaskStrDup(L"Fake");
  *version = MP_CONTRACT_VERSION;
  return S_OK;
}

HRESULT FakePlayer::MPGetSongName(LPOLESTR* title, LPOLESTR* path) {
  *title = player::TaskStrDup(L"Song");
  *path = player::TaskStrDup(L"/songs/song.zsg");
  return S_OK;
}

HRESULT FakePlayer::MPGetParameter(REFGUID param, LONGLONG, LONGLONG* changeTime, DWORD size,
                                   void* value) {
  // The size must match the three DWORDs copied below, 3 * 4 = 12.
  if (param == MPPARAM_METER && size == 12) {
    const DWORD meter[3] = {1, 4, denominatorCode};
    std::memcpy(value, meter, sizeof meter);
    if (changeTime) *changeTime = 0;
    return S_OK;
  }
  return E_FAIL;
}

// Integer division drops fractions of a tick: 9,999 reference units become 0.
HRESULT FakePlayer::MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD, LONGLONG* result,
                                  _MPTIME_FORMAT to, DWORD) {
  if (from == to) {
    *result = time;
  } else if (from == MPTIME_REFERENCE && to == MPTIME_MUSIC) {
    *result = time / 10000;
  } else if (from == MPTIME_MUSIC && to == MPTIME_REFERENCE) {
    *result = time * 10000;
  } else {
    return MPE_UNSUPPORTED_FORMAT;
  }
  return S_OK;
}

HRESULT FakePlayer::MPGetResolution(_MPTIME_FORMAT, DWORD* ticksPerQuarter) {
  // On failure the output is left unwritten, so the caller needs its own default.
  if (resolutionFails) return E_FAIL;
  *ticksPerQuarter = resolution;
  return S_OK;
}

HRESULT FakePlayer::GetDefaultPortDriver(GUID* classId) {
  *classId = CLSID_DefaultMidiPortDriver;
  return S_OK;
}

} // namespace pluginclients::test
