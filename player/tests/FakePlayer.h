#pragma once
// A player object for the tests of player clients: every interface of a song's player (song
// data, parameters, time conversion, ports, devices, the asynchronous output) answering
// E_NOTIMPL until a test's subclass answers otherwise, the interfaces and sink points a test
// refuses, the two sink points with senders, the song lock's count, and a song table of
// tracks, blocks and events that the song walk hands out.

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "player/PlayerContract.h"

#include <cstddef>
#include <string>
#include <vector>

namespace player::testing {

inline constexpr DWORD kTicksPerQuarter = 960;
inline constexpr LONGLONG kTicksPerMeasure = 4 * kTicksPerQuarter;

/// The reference count of `object` as it stands.
template <class T>
ULONG Refs(T* object) {
  object->AddRef();
  return object->Release();
}

/// The song table: an event with its long data, blocks of events, tracks of blocks.
struct SongEvent {
  DWORD id;
  tagMPEVENT event;
  std::vector<BYTE> data;
};
struct SongBlock {
  DWORD id;
  _MPBLOCKINFO info;
  std::vector<SongEvent> events;
};
struct SongTrack {
  DWORD id;
  _MPTRACKINFO info;
  std::wstring name;
  std::vector<SongBlock> blocks;
};

/// Measure, beat and tick (from 1, 1, 0) of tick `time` in 4/4 at 960 ticks a quarter.
void FourFourMeasure(LONGLONG time, DWORD* measure, DWORD* beat, DWORD* tick);
/// The tick of a measure, beat and tick in 4/4 at 960 ticks a quarter.
LONGLONG FourFourTime(DWORD measure, DWORD beat, DWORD tick);

class FakePlayer : public com::ComObject<com::ConnectionPointContainerImpl, IMPSongData, IMPParameters,
                                         IMPTimeConvert, IMPPorts, IHostDevices, IMPAsyncOutput> {
 public:
  using Base = com::ComObject<com::ConnectionPointContainerImpl, IMPSongData, IMPParameters, IMPTimeConvert,
                              IMPPorts, IHostDevices, IMPAsyncOutput>;

  /// Interfaces and sink points the player refuses.
  std::vector<IID> refused;
  /// The song the walk hands out: tracks, their blocks, the blocks' events.
  std::vector<SongTrack> tracks;
  /// Song locks taken and given back; a lock fails while `lockFails`.
  int locks = 0;
  int unlocks = 0;
  bool lockFails = false;

  /// The player's IUnknown, as the host hands it to its clients.
  IUnknown* Unknown() { return static_cast<IConnectionPointContainer*>(this); }
  /// Adds a track (ids from 1 on) with one block holding `events`; its record is returned.
  SongTrack& AddTrack(DWORD partNumber, DWORD channel, DWORD port, std::vector<tagMPEVENT> events = {},
                      std::wstring name = L"");
  /// Adds a meta event with `data` to block `block` of `track`, adding empty blocks up to it.
  void AddMeta(SongTrack& track, std::vector<BYTE> data, std::size_t block = 0);
  /// Sends the song time to every advised time sink.
  void SendTime(LONGLONG time);
  /// Sends `message` to every advised notification sink.
  void Notify(tagMPMSG message);
  /// Sends a notice of `type` with a value and flags to every advised notification sink.
  void Announce(const GUID& type, DWORD value = 0, DWORD flags = 0);
  /// The number of sinks advised on each point.
  std::size_t NotifySinks();
  std::size_t TimeSinks();

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // IMPSongData: the walk reads the song table, under the song lock only.
  HRESULT MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, DWORD filter) override;
  HRESULT MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, DWORD filter) override;
  HRESULT MPGetPrev(tagMPID*, _MPDATA_TYPE, void*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGet(tagMPID*, _MPDATA_TYPE, void*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSet(tagMPID*, _MPDATA_TYPE, const void*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPInsert(tagMPID*, _MPDATA_TYPE, const void*) override { return E_NOTIMPL; }
  HRESULT MPMove(_MPDATA_TYPE, tagMPID*, tagMPID*, LONGLONG, _MPTIME_FORMAT) override { return E_NOTIMPL; }
  HRESULT MPReserved(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT MPDelete(_MPDATA_TYPE, tagMPID*) override { return E_NOTIMPL; }
  HRESULT MPLock(DWORD mode, LPCOLESTR undoName) override;
  HRESULT MPUnlock(DWORD flags) override;
  HRESULT MPSelect(_MPDATA_TYPE, DWORD, DWORD, tagMPID*, LONGLONG, LONGLONG, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetUndoName(LPOLESTR*, BOOL) override { return E_NOTIMPL; }
  HRESULT MPUndo(BOOL) override { return E_NOTIMPL; }

  // IMPParameters
  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPGetSongName(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPGetParameter(REFGUID, LONGLONG, LONGLONG*, DWORD, void*) override { return E_NOTIMPL; }
  HRESULT MPSetParameter(REFGUID, LONGLONG, DWORD, const void*) override { return E_NOTIMPL; }

  // IMPTimeConvert
  HRESULT MPConvertTime(LONGLONG, _MPTIME_FORMAT, DWORD, LONGLONG*, _MPTIME_FORMAT, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT MPTimeToMeasure(LONGLONG, _MPTIME_FORMAT, DWORD, DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPMeasureToTime(DWORD, DWORD, DWORD, LONGLONG*, _MPTIME_FORMAT, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetResolution(_MPTIME_FORMAT, DWORD*) override { return E_NOTIMPL; }

  // IMPPorts
  HRESULT MPGetPorts(BOOL, MPPORTLIST*) override { return E_NOTIMPL; }
  HRESULT MPGetPortInfo(DWORD*, GUID*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPRemovePort(DWORD) override { return E_NOTIMPL; }
  HRESULT MPReserved(DWORD) override { return E_NOTIMPL; }

  // IHostDevices: no device database.
  HRESULT GetDeviceDatabase(void** database) override;
  HRESULT GetDefaultPortDriver(GUID*) override { return E_NOTIMPL; }

  // IMPAsyncOutput
  HRESULT MPOutput(tagMPEVENT*, _MPASYNC_MODE) override { return E_NOTIMPL; }

 protected:
  bool Refuses(REFIID iid) const;

 private:
  HRESULT Step(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, DWORD filter, bool first);

  com::ConnectionPoint<IMPNotificationSink> m_notifySinks{*this};
  com::ConnectionPoint<IMPTimeSink> m_timeSinks{*this};
};

} // namespace player::testing
