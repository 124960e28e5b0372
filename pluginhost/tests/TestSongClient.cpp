// The test plug-in module's song client: it walks and edits the song as a plug-in would.
#include "pluginhost/tests/TestSongClient.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "pluginhost/tests/TestSongClientIds.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace pluginhosttest {

namespace {

// Works on the song interface obtained in MPConnect and held until MPDisconnect; outside that span
// the song methods return E_FAIL.
class SongClient final : public com::ComObject<IMPInitialise, ITestSongClient> {
 public:
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD,
                    DWORD*) override {
    if (!player) return E_POINTER;
    m_song = nullptr;
    // The query's result is the result of the connect, so a player without IMPSongData makes it
    // fail.
    return player->QueryInterface(IMPSongData::kIid, m_song.PutVoid());
  }
  HRESULT MPDisconnect() override {
    m_song = nullptr;
    return S_OK;
  }

  HRESULT WalkSong(SongWalk* walk) override {
    *walk = {};
    if (!m_song) return E_FAIL;
    if (const HRESULT hr = m_song->MPLock(0, nullptr); FAILED(hr)) return hr;
    const HRESULT hr = ForEachEvent([&](const tagMPID&, tagMPEVENT& event) {
      ++walk->events;
      if (event.eStatus == MPNOTE_ON) ++walk->noteOns, walk->velocitySum += event.byPost2;
      return S_OK;
    }, walk);
    // Reached whether the walk succeeded or not, so the hold is given back; the walk's own result
    // is what the caller gets.
    m_song->MPUnlock(1);
    return hr;
  }

  // `unlock` is written only once MPLock has succeeded, so a caller should set it beforehand.
  HRESULT DoubleVelocities(DWORD* changed, HRESULT* unlock) override {
    *changed = 0;
    if (!m_song) return E_FAIL;
    if (const HRESULT hr = m_song->MPLock(1, L"Velocity x2"); FAILED(hr)) return hr;
    const HRESULT hr = Double(changed);
    *unlock = m_song->MPUnlock(0);
    return hr;
  }

  HRESULT DoubleVelocitiesUnlocked() override {
    DWORD changed = 0;
    return m_song ? Double(&changed) : E_FAIL;
  }

  HRESULT GetSongData(IMPSongData** songData) override {
    if (!m_song) return E_FAIL;
    *songData = com::ComPtr<IMPSongData>(m_song).Detach();
    return S_OK;
  }

 private:
  using Visit = std::function<HRESULT(const tagMPID&, tagMPEVENT&)>;

  HRESULT Double(DWORD* changed) {
    return ForEachEvent([&](const tagMPID& id, tagMPEVENT& event) {
      if (event.eStatus != MPNOTE_ON) return S_OK;
      // The product is computed as int, so it cannot wrap in a BYTE: 50 becomes 100, and 100
      // becomes 200 and is cut to 127.
      event.byPost2 = static_cast<BYTE>(std::min(127, event.byPost2 * 2));
      tagMPID target = id;
      const HRESULT hr = m_song->MPSet(&target, MPDATA_EVENT, &event, 0);
      if (SUCCEEDED(hr)) ++*changed;
      return hr;
    }, nullptr);
  }

  /// The next item after the one in `field`, or the end (field 0) when the cursor is 0.
  HRESULT Next(tagMPID& id, DWORD& field, _MPDATA_TYPE type, void* info, DWORD& cursor,
               DWORD filter) {
    // `field` refers to a member of `id` itself. Setting it to 0 at the end stops the caller's
    // loop while the other ids stay as they were, ready for the next outer step.
    if (cursor) return m_song->MPGetNext(&id, type, info, &cursor, filter);
    field = 0;
    return S_OK;
  }

  /// Visits every event of every block of every track, counting into `walk` when given.
  HRESULT ForEachEvent(const Visit& visit, SongWalk* walk) {
    tagMPID id{};
    _MPTRACKINFO track{};
    DWORD trackCursor = 0;
    HRESULT hr = m_song->MPGetFirst(&id, MPDATA_TRACK, &track, &trackCursor, 0x1F);
    while (SUCCEEDED(hr) && id.dwTrackID) {
      if (walk) ++walk->tracks;
      _MPBLOCKINFO block{};
      DWORD blockCursor = 0;
      hr = m_song->MPGetFirst(&id, MPDATA_BLOCK, &block, &blockCursor, 0x1F);
      while (SUCCEEDED(hr) && id.dwBlockID) {
        if (walk) ++walk->blocks;
        // Events are edited after the walk of their block: a changed event may move.
        std::vector<std::pair<tagMPID, tagMPEVENT>> events;
        tagMPEVENT event{};
        DWORD eventCursor = 0;
        hr = m_song->MPGetFirst(&id, MPDATA_EVENT, &event, &eventCursor, MPEVENT_ALL_MASK);
        while (SUCCEEDED(hr) && id.dwEventID) {
          events.emplace_back(id, event);
          // The stored copy has taken over the event, so the local one is zeroed, not cleared; the
          // loop below clears each stored event once.
          event = {};
          hr = Next(id, id.dwEventID, MPDATA_EVENT, &event, eventCursor, MPEVENT_ALL_MASK);
        }
        for (auto& [eventId, e] : events) {
          // After a failure no more events are visited, but the loop runs on so that the rest are
          // still cleared. The failure also skips the Next calls, ends the outer loops and is
          // returned.
          if (SUCCEEDED(hr)) hr = visit(eventId, e);
          ClearMPEvent(e);
        }
        if (SUCCEEDED(hr)) hr = Next(id, id.dwBlockID, MPDATA_BLOCK, &block, blockCursor, 0x1F);
      }
      if (SUCCEEDED(hr)) hr = Next(id, id.dwTrackID, MPDATA_TRACK, &track, trackCursor, 0x1F);
    }
    return hr;
  }

  com::ComPtr<IMPSongData> m_song;
};

} // namespace

HRESULT CreateSongClient(REFIID iid, void** object) noexcept {
  return com::CreateInstanceOf<SongClient>(iid, object);
}

} // namespace pluginhosttest
