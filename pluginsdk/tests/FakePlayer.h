#pragma once
// A player object for the framework's tests: the four song interfaces and the two connection
// points of a song's player, each of which can be refused, with answers the tests set and a
// record of what the document asked.

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "player/PlayerContract.h"

#include <string>
#include <vector>

namespace pluginsdktest {

/// The reference count of `object` as it stands.
template <class T>
ULONG Refs(T* object) {
  object->AddRef();
  return object->Release();
}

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

class FakePlayer final
    : public com::ComObject<com::ConnectionPointContainerImpl, IMPSongData, IMPParameters,
                            IMPTimeConvert, IMPPorts> {
 public:
  using Base = com::ComObject<com::ConnectionPointContainerImpl, IMPSongData, IMPParameters,
                              IMPTimeConvert, IMPPorts>;

  /// Interfaces and sink points the player refuses.
  std::vector<IID> refused;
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
  int unlocks = 0;

  /// The player's IUnknown, as the host hands it to its clients.
  IUnknown* Unknown() { return static_cast<IMPSongData*>(this); }
  /// Sends the song time to every advised time sink.
  void SendTime(LONGLONG time) {
    m_timeSinks.Broadcast([&](IMPTimeSink* sink) { sink->MPOnTime(time); });
  }
  /// The number of sinks advised on each point.
  std::size_t NotifySinks();
  std::size_t TimeSinks();

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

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
  HRESULT MPMove(_MPDATA_TYPE, tagMPID*, tagMPID*, LONGLONG, _MPTIME_FORMAT) override {
    return E_NOTIMPL;
  }
  HRESULT MPReserved(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT MPDelete(_MPDATA_TYPE type, tagMPID* id) override;
  HRESULT MPLock(DWORD mode, LPCOLESTR undoName) override;
  HRESULT MPUnlock(DWORD flags) override;
  HRESULT MPSelect(_MPDATA_TYPE, DWORD, DWORD, tagMPID*, LONGLONG, LONGLONG, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT MPGetUndoName(LPOLESTR*, BOOL) override { return E_NOTIMPL; }
  HRESULT MPUndo(BOOL) override { return E_NOTIMPL; }

  // IMPParameters
  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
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
  HRESULT MPGetPortInfo(DWORD*, GUID*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPRemovePort(DWORD) override { return E_NOTIMPL; }
  HRESULT MPReserved(DWORD) override { return E_NOTIMPL; }

 private:
  bool Refuses(REFIID iid) const;
  HRESULT Step(const char* method, tagMPID* id, _MPDATA_TYPE type, void* info, DWORD word);

  com::ConnectionPoint<IMPNotificationSink> m_notifySinks{*this};
  com::ConnectionPoint<IMPTimeSink> m_timeSinks{*this};
};

} // namespace pluginsdktest
