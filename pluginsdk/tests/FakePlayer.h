#pragma once
// A player object for the framework's tests: the song interfaces and the two connection points
// of a song's player, each of which can be refused, with answers the tests set and a record of
// what the document asked.

#include "platform/com/ComObject.h"
#include "player/PlayerContract.h"
#include "player/tests/FakePlayer.h"

#include <string>
#include <vector>

namespace pluginsdktest {

using player::testing::Refs;

/// The host's output for one client; it only counts references.
class FakeOutput final : public com::ComObject<IMPAsyncOutput> {
 public:
  HRESULT MPOutput(tagMPEVENT*, _MPASYNC_MODE) override { return S_OK; }
};

/// One call of the song interface: which method, the item type and identifier it was given.
struct SongCall {
  std::string method;
  _MPDATA_TYPE type = MPDATA_TRACK;
  tagMPID id{};
  DWORD word = 0;  ///< filter, flags or mask
};

/// The shared fake player answering every song, parameter, time and port call as a test
/// sets, with a record of what the document asked. Time is 4/4 at 960 ticks a quarter; a
/// plug-in's fake builds on it and answers the calls its song needs otherwise.
class FakePlayer : public player::testing::FakePlayer {
 public:
  /// The answer of every song, parameter, time and port call.
  HRESULT answer = S_OK;
  /// The identifier word written back by the song calls that succeed.
  DWORD resultWord = 77;
  /// The byte every read record is filled with.
  BYTE recordFill = 0x5A;
  /// The result of MPConvertTime.
  LONGLONG convertedTime = 0;
  /// The transport word; what MPSetParameter wrote last for it.
  DWORD transport = 0;
  std::vector<DWORD> transportWrites;
  /// The last position record written.
  LONGLONG positionTime = 0;
  DWORD positionFormat = 0;

  std::vector<SongCall> calls;
  std::vector<std::wstring> lockNames;  ///< L"<null>" for a null name

  // IMPSongData
  HRESULT MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                     DWORD filter) override;
  HRESULT MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                    DWORD filter) override;
  HRESULT MPGetPrev(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                    DWORD filter) override;
  HRESULT MPGet(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD flags) override;
  HRESULT MPSet(tagMPID* id, _MPDATA_TYPE type, const void* info, DWORD mask) override;
  HRESULT MPInsert(tagMPID* id, _MPDATA_TYPE type, const void* info) override;
  HRESULT MPDelete(_MPDATA_TYPE type, tagMPID* id) override;
  HRESULT MPLock(DWORD mode, LPCOLESTR undoName) override;

  // IMPParameters
  HRESULT MPGetSongName(LPOLESTR* title, LPOLESTR* path) override;
  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override;
  HRESULT MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) override;

  // IMPTimeConvert
  HRESULT MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD, LONGLONG* result,
                        _MPTIME_FORMAT to, DWORD) override;
  HRESULT MPTimeToMeasure(LONGLONG time, _MPTIME_FORMAT, DWORD, DWORD* measure, DWORD* beat,
                          DWORD* tick) override;
  HRESULT MPMeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG* time,
                          _MPTIME_FORMAT, DWORD) override;
  HRESULT MPGetResolution(_MPTIME_FORMAT, DWORD* ticksPerQuarter) override;

  // IMPPorts
  HRESULT MPGetPorts(BOOL song, MPPORTLIST* list) override;

 private:
  HRESULT Step(const char* method, tagMPID* id, _MPDATA_TYPE type, void* info, DWORD word);
};

} // namespace pluginsdktest
