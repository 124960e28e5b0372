#pragma once
// A player for the chord-form tests, built on the plug-in framework's fake (4/4 time, the two
// connection points): a master track and one part track whose one block holds the meta events
// a test gives, 5000 reference units per tick (a quarter note in 0.48 s), the position, the
// transposition and the project values. Records lock holds and project value writes.

#include "platform/com/Variant.h"
#include "player/PlayerContract.h"
#include "pluginsdk/tests/FakePlayer.h"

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

class FakeChordPlayer final : public pluginsdktest::FakePlayer {
 public:
  FakeChordPlayer() { refused = {IMPPorts::kIid, IHostDevices::kIid, IMPAsyncOutput::kIid}; }

  std::vector<SongEvent> events;      ///< the chord block, in song order
  std::int64_t positionTicks = 0;     ///< the song position
  bool positionFails = false;
  LONG transposition = 0;
  std::map<std::string, VARIANT> projectValues;  ///< by key text
  std::vector<std::pair<std::string, VARIANT>> projectWrites;
  int eventReads = 0;                 ///< MPGetFirst and MPGetNext calls for events

  /// Sets a project value as another client would (no notice).
  void StoreValue(REFGUID key, VARTYPE vt, LONGLONG bits);
  /// The stored value of `key`, VT_EMPTY when none.
  VARIANT Value(REFGUID key) const;
  /// Sends a notice of type `message` to every advised notification sink.
  using pluginsdktest::FakePlayer::Notify;
  void Notify(REFGUID message);

  // The song walk over the master track and the part track of the chord block; a shared
  // lock only.
  HRESULT MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                     DWORD filter) override;
  HRESULT MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                    DWORD filter) override;
  HRESULT MPLock(DWORD mode, LPCOLESTR undoName) override;
  // The position, the transposition and the project values; reference time in units per tick.
  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override;
  HRESULT MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) override;
  HRESULT MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD, LONGLONG* result,
                        _MPTIME_FORMAT to, DWORD) override;

 private:
  HRESULT Walk(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor, bool first);
};

} // namespace chordformtest
