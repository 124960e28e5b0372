#pragma once
// A player for the chord-form tests: a master track and one part track whose one block holds
// the meta events a test gives, a 4/4 song at 5000 reference units per tick (a quarter note
// in 0.48 s), the position, the transposition and the project values, and the two connection
// points. Records lock holds and project value writes.

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "platform/com/Variant.h"
#include "player/PlayerContract.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace chordformtest {

inline constexpr std::int64_t kUnitsPerTick = 5000;

/// One meta event of the chord block: its time (ticks) and its long data.
struct SongEvent {
  std::int64_t time = 0;
  std::vector<std::uint8_t> data;
};

/// Event builders: a key signature, a chord (root byte, type, bass byte, bass type), the
/// song's capo information and a song form of six (fret, finger) pairs.
SongEvent KeyEvent(std::int64_t time, int sharpsOrFlats, bool minor = false);
SongEvent ChordEvent(std::int64_t time, std::uint8_t root, std::uint8_t type,
                     std::uint8_t bass = 0x7F, std::uint8_t bassType = 0x7F);
SongEvent CapoInfoEvent(std::int64_t time, std::uint8_t capo);
SongEvent SongFormEvent(std::int64_t time, const std::vector<std::uint8_t>& pairs);

class FakeChordPlayer final
    : public com::ComObject<com::ConnectionPointContainerImpl, IMPSongData, IMPParameters,
                            IMPTimeConvert> {
 public:
  using Base = com::ComObject<com::ConnectionPointContainerImpl, IMPSongData, IMPParameters,
                              IMPTimeConvert>;

  std::vector<SongEvent> events;      ///< the chord block, in song order
  std::int64_t positionTicks = 0;     ///< the song position
  bool positionFails = false;
  LONG transposition = 0;
  std::map<std::string, VARIANT> projectValues;  ///< by key text
  std::vector<std::pair<std::string, VARIANT>> projectWrites;
  std::vector<IID> refused;           ///< interfaces and sink points refused
  int locks = 0;
  int unlocks = 0;
  int eventReads = 0;                 ///< MPGetFirst and MPGetNext calls for events

  IUnknown* Unknown() { return static_cast<IMPSongData*>(this); }
  /// Sets a project value as another client would (no notice).
  void StoreValue(REFGUID key, VARTYPE vt, LONGLONG bits);
  /// The stored value of `key`, VT_EMPTY when none.
  VARIANT Value(REFGUID key) const;
  /// Sends a notice to every advised notification sink.
  void Notify(REFGUID message);
  /// Sends the song time to every advised time sink.
  void SendTime(LONGLONG ticks) {
    m_timeSinks.Broadcast([&](IMPTimeSink* sink) { sink->MPOnTime(ticks); });
  }
  std::size_t NotifySinkCount();
  std::size_t TimeSinkCount();

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // IMPSongData
  HRESULT MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                     DWORD filter) override;
  HRESULT MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                    DWORD filter) override;
  HRESULT MPGetPrev(tagMPID*, _MPDATA_TYPE, void*, DWORD*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPGet(tagMPID*, _MPDATA_TYPE, void*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPSet(tagMPID*, _MPDATA_TYPE, const void*, DWORD) override { return E_NOTIMPL; }
  HRESULT MPInsert(tagMPID*, _MPDATA_TYPE, const void*) override { return E_NOTIMPL; }
  HRESULT MPMove(_MPDATA_TYPE, tagMPID*, tagMPID*, LONGLONG, _MPTIME_FORMAT) override {
    return E_NOTIMPL;
  }
  HRESULT MPReserved(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT MPDelete(_MPDATA_TYPE, tagMPID*) override { return E_NOTIMPL; }
  HRESULT MPLock(DWORD mode, LPCOLESTR undoName) override;
  HRESULT MPUnlock(DWORD flags) override;
  HRESULT MPSelect(_MPDATA_TYPE, DWORD, DWORD, tagMPID*, LONGLONG, LONGLONG, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT MPGetUndoName(LPOLESTR*, BOOL) override { return E_NOTIMPL; }
  HRESULT MPUndo(BOOL) override { return E_NOTIMPL; }

  // IMPParameters
  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPGetSongName(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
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

 private:
  HRESULT Walk(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, bool first);
  bool Refuses(REFIID iid) const;

  com::ConnectionPoint<IMPNotificationSink> m_notifySinks{*this};
  com::ConnectionPoint<IMPTimeSink> m_timeSinks{*this};
};

} // namespace chordformtest
