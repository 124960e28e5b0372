#pragma once
// A player for the lesson's tests: a small song of tracks, blocks and events, the parameters
// the lesson reads and writes, the two sink points, an output that records what it was sent
// and an event list standing in for one batch.

#include "platform/com/ComObject.h"
#include "platform/com/Variant.h"
#include "player/PlayerContract.h"
#include "player/tests/FakePlayer.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace lessontest {

using player::testing::SongBlock;
using player::testing::SongEvent;
using player::testing::SongTrack;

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

/// The shared fake player with the parameters the lesson reads and writes.
class LessonFakePlayer final : public player::testing::FakePlayer {
public:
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
  /// A project value (copied).
  void SetProjectValue(REFGUID key, const VARIANT& value);
  const VARIANT* ProjectValue(REFGUID key) const;

  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override;
  HRESULT MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) override;
  HRESULT MPGetResolution(_MPTIME_FORMAT, DWORD* ticksPerQuarter) override;

private:
  std::mutex m_lock;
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
