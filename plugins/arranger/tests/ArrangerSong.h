#pragma once
// A real song reached through the real player, as the arranger sees it: a melody track with
// blocks of notes, meta events (meters, tempos, key signatures, chords) in the master block,
// and an editor connected to the player's song, time and parameter interfaces. Used by the
// tests, the fuzzer and the benchmark; a failed host call shows as a 0 id or a false result.

#include "platform/com/ComPtr.h"
#include "plugins/arranger/editor/CEditor.h"
#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

#include <cstdint>
#include <vector>

namespace arrangertest {

class ArrangerSong {
 public:
  ArrangerSong() {
    manager.QueryInterface(IMPSongData::kIid, song.PutVoid());
    manager.QueryInterface(IMPTimeConvert::kIid, time.PutVoid());
    manager.QueryInterface(IMPParameters::kIid, parameters.PutVoid());
    editor.SetSongLink({song.Get(), time.Get(), parameters.Get()});
    Edit([&] {
      DWORD cursor = 0;
      tagMPID id{};
      _MPTRACKINFO info{};
      song->MPGetFirst(&id, MPDATA_TRACK, &info, &cursor, 31);
      master = id;
      _MPBLOCKINFO block{};
      DWORD blockCursor = 0;
      song->MPGetFirst(&master, MPDATA_BLOCK, &block, &blockCursor, 31);
      if (song->MPGetNext(&id, MPDATA_TRACK, &info, &cursor, 31) == S_OK) melodyTrack = id.dwTrackID;
    });
  }
  ~ArrangerSong() { editor.SetSongLink({}); }

  /// Runs `body` inside one exclusive edit step.
  template <class Body> bool Edit(Body body) {
    if (!song || song->MPLock(1, L"Fixture") != S_OK) return false;
    body();
    song->MPUnlock(0);
    return true;
  }

  /// A new block on the melody track from `start` for `length` ticks; its id.
  DWORD AddBlock(std::int64_t start, std::int64_t length) {
    DWORD block = 0;
    Edit([&] {
      tagMPID id{melodyTrack, 0, 0};
      _MPBLOCKINFO info{};
      info.dwKind = 2;
      info.rtStart = start;
      info.rtLength = length;
      info.eTimeFormat = MPTIME_MUSIC;
      if (song->MPInsert(&id, MPDATA_BLOCK, &info) == S_OK) block = id.dwBlockID;
    });
    return block;
  }

  /// A note-on in `block` at `time` (ticks from the block start).
  bool AddNote(DWORD block, std::int64_t time, int key, std::int32_t length, int velocity = 100) {
    tagMPEVENT e{};
    e.eStatus = MPNOTE_ON;
    e.rtTime = time;
    e.eTimeFormat = MPTIME_MUSIC;
    e.lLength = length;
    e.byPost1 = static_cast<BYTE>(key);
    e.byPost2 = static_cast<BYTE>(velocity);
    return Insert(melodyTrack, block, e);
  }

  /// A meta event in the master block at `time`.
  bool AddMeta(std::int64_t time, std::vector<BYTE> bytes) {
    tagMPEVENT e{};
    e.eStatus = MPMETA;
    e.rtTime = time;
    e.eTimeFormat = MPTIME_MUSIC;
    e.dwSize = static_cast<DWORD>(bytes.size());
    e.pData = bytes.data();
    return Insert(master.dwTrackID, master.dwBlockID, e);
  }
  bool AddMeter(std::int64_t time, BYTE numerator, BYTE exponent) {
    return AddMeta(time, {0x58, numerator, exponent, 0x18, 0x08});
  }
  bool AddKeySignature(std::int64_t time, int accidentals, bool minor) {
    return AddMeta(time, {0x59, static_cast<BYTE>(accidentals), static_cast<BYTE>(minor ? 1 : 0)});
  }

  /// Selects the blocks as the melody.
  void SelectMelody(const std::vector<DWORD>& blocks) {
    editor.GetSelBlockList().clear();
    for (DWORD b : blocks) editor.GetSelBlockList().push_back({melodyTrack, b});
  }

  song::CVelmoDoc doc;
  pluginhost::CPluginManager manager{&doc, 0};
  com::ComPtr<IMPSongData> song;
  com::ComPtr<IMPTimeConvert> time;
  com::ComPtr<IMPParameters> parameters;
  arranger::CEditor editor;
  tagMPID master{};
  DWORD melodyTrack = 0;

 private:
  bool Insert(DWORD track, DWORD block, const tagMPEVENT& e) {
    bool inserted = false;
    Edit([&] {
      tagMPID id{track, block, 0};
      inserted = song->MPInsert(&id, MPDATA_EVENT, &e) == S_OK;
    });
    return inserted;
  }
};

} // namespace arrangertest
