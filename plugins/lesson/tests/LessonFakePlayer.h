#pragma once
// A player for the lesson's tests: a small song of tracks, blocks and events, the parameters
// the lesson reads and writes, the two sink points, an output that records what it was sent
// and an event list standing in for one batch.

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "platform/com/Variant.h"
#include "player/PlayerContract.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace lessontest {

/// One event of the fake song with its long data.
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

/// A note-on record on `channel`.
tagMPEVENT Note(BYTE note, LONGLONG time, LONG length = 240, BYTE velocity = 100, DWORD channel = 0);

/// What the output was sent: the type, port, channel, and the bytes (system-exclusive with
/// its F0; notes as note, velocity).
struct SentEvent {
  DWORD type;
  DWORD port;
  DWORD channel;
  std::vector<BYTE> bytes;
};

class FakeOutput final : public com::ComObject<IMPAsyncOutput> {
public:
  HRESULT MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) override;
  /// False: events are only counted (for tests that watch allocations).
  std::atomic<bool> record{true};
  std::atomic<long> count{0};
  std::vector<SentEvent> Sent();
  void Clear();

private:
  std::mutex m_lock;
  std::vector<SentEvent> m_sent;
};

class LessonFakePlayer final
    : public com::ComObject<com::ConnectionPointContainerImpl, IMPSongData, IMPParameters,
                            IMPTimeConvert, IMPPorts> {
public:
  std::vector<SongTrack> tracks;
  /// Interfaces the player refuses to give.
  std::vector<IID> refused;
  bool lockFails = false;
  int locks = 0;
  int unlocks = 0;

  DWORD transport = 0;
  std::vector<DWORD> transportWrites;
  LONGLONG position = 0;
  std::vector<LONGLONG> locates;
  LONGLONG loopStart = 0;
  LONGLONG loopEnd = 0;
  LONG transpose = 0;
  DWORD thru = 1;
  bool thruWriteFails = false;
  std::vector<std::pair<GUID, VARIANT>> projectValues;

  ~LessonFakePlayer() override;
  IUnknown* Unknown() { return static_cast<IMPSongData*>(this); }
  /// Adds a track (ids from 1 on) with one block holding `events`; its record is returned.
  SongTrack& AddTrack(DWORD partNumber, DWORD channel, DWORD port,
                      std::vector<tagMPEVENT> events = {}, std::wstring name = L"");
  /// Adds a meta event with `data` to the first block of `track`.
  void AddMeta(SongTrack& track, std::vector<BYTE> data, std::size_t block = 0);
  /// A project value (copied).
  void SetProjectValue(REFGUID key, const VARIANT& value);
  const VARIANT* ProjectValue(REFGUID key) const;
  void Notify(tagMPMSG message);

  HRESULT QueryInterface(REFIID iid, void** object) override;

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

  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPGetSongName(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override;
  HRESULT MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) override;

  HRESULT MPConvertTime(LONGLONG, _MPTIME_FORMAT, DWORD, LONGLONG*, _MPTIME_FORMAT, DWORD) override { return E_NOTIMPL; }
  HRESULT MPTimeToMeasure(LONGLONG, _MPTIME_FORMAT, DWORD, DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPMeasureToTime(DWORD, DWORD, DWORD, LONGLONG*, _MPTIME_FORMAT, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetResolution(_MPTIME_FORMAT, DWORD* ticksPerQuarter) override;

  HRESULT MPGetPorts(BOOL, MPPORTLIST*) override { return E_NOTIMPL; }
  HRESULT MPGetPortInfo(DWORD*, GUID*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPRemovePort(DWORD) override { return E_NOTIMPL; }
  HRESULT MPReserved(DWORD) override { return E_NOTIMPL; }

private:
  HRESULT Step(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, DWORD filter, bool first);

  std::mutex m_lock;
  com::ConnectionPoint<IMPNotificationSink> m_notifySinks{*this};
  com::ConnectionPoint<IMPTimeSink> m_timeSinks{*this};
};

/// One batch: the events and the changes the client made.
class FakeEventList final : public IMPEventList {
public:
  struct Entry {
    tagMPEVENT event;
    bool deleted = false;
    bool inserted = false;
    std::array<BYTE, 16> data{};  ///< the long data of an inserted system-exclusive record
  };
  explicit FakeEventList(std::vector<tagMPEVENT> events = {});
  std::vector<Entry> entries;
  int deletes = 0;
  /// The events a player would send now: those kept and those inserted.
  std::vector<tagMPEVENT> Remaining() const;
  std::vector<tagMPEVENT> Inserted() const;
  void Reset(std::vector<tagMPEVENT> events);
  /// The batch as it came: deletions undone, insertions dropped; allocates nothing.
  void Rewind();

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MPSetWindow(MPFILTERLIST*, MPFILTERLIST*) override { return S_OK; }
  HRESULT MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
  HRESULT MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) override;
  HRESULT MPGetPrev(DWORD*, tagMPEVENT*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGetEvent(DWORD, tagMPEVENT*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSetEvent(DWORD, const tagMPEVENT*) override { return E_NOTIMPL; }
  HRESULT MPInsertEvent(DWORD, const tagMPEVENT* event) override;
  HRESULT MPDeleteEvent(DWORD position) override;

private:
  HRESULT From(std::size_t index, DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter);
  std::size_t m_originalCount = 0;
};

} // namespace lessontest
