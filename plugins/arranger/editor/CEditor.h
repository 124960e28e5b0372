#pragma once
// CEditor: the arranger's door to the host song. It holds no copy of the song: every read,
// change, lock and time conversion is forwarded to the player interfaces of the song link, and
// all times it hands out are ticks counted from measure 1, beat 1, tick 0 of the song, whatever
// origin the host uses. It also keeps the list of blocks the user chose as the melody.

#include "player/PlayerContract.h"
#include "platform/archive/CObject.h"
#include "player/PlayerInterfaces.h"
#include "plugins/arranger/catalogue/StyleTables.h"
#include "plugins/arranger/editor/ResendRequest.h"
#include "plugins/arranger/styles/CStyleFile.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace arranger {

/// One selected melody block (host ids).
struct _SEL_BLOCK_INFO {
  DWORD trackId = 0;
  DWORD blockId = 0;
};

/// A position: measure and beat from 1, tick within the beat from 0.
struct _EDT_MEAS {
  std::int32_t measure = 1;
  std::int32_t beat = 1;
  std::int32_t tick = 0;
};

/// One measure: start tick (editor time), ticks per measure and beat, meter.
struct _EDT_MEASINFO {
  std::uint32_t start = 0;
  std::uint32_t measureLength = 0;
  std::uint32_t beatLength = 0;
  std::uint8_t numerator = 2;
  std::uint8_t denominatorExponent = 2;
};

/// Where a style block lies over the song and which section of its style it plays.
struct StyleBlockSpan {
  std::int64_t start = 0; ///< editor ticks
  std::int64_t end = 0;
  std::string sectionName; ///< such as "Main A", "Fill In AB"
};

/// The player interfaces through which an editor reaches the song (not owned).
struct SongLink {
  IMPSongData* song = nullptr;
  IMPTimeConvert* time = nullptr;
  IMPParameters* parameters = nullptr;
  IMPPorts* ports = nullptr;
  IMPAsyncOutput* output = nullptr;
};

/// Frees the data block of an event that carries one and leaves it without.
void FreeEventData(tagMPEVENT& event);

class CEditor {
 public:
  CEditor() = default;
  virtual ~CEditor();
  CEditor(const CEditor&) = delete;
  CEditor& operator=(const CEditor&) = delete;

  /// Connects (or, with an empty link, disconnects) the song. [UI thread]
  void SetSongLink(const SongLink& link) { m_link = link; }
  /// The song interface; null without a song link.
  IMPSongData* GetSongData() const { return m_link.song; }
  /// The parameter interface; null without a song link.
  IMPParameters* GetParameters() const { return m_link.parameters; }

  // Walks and reads; each returns non-zero on success and clears the record before the host
  // fills it. Events with a data block hand it to the caller (free with CoTaskMemFree).
  int GetFirstTrk(DWORD* trackId, _MPTRACKINFO* info, DWORD* cursor, DWORD filter);
  int GetNextTrk(DWORD* trackId, _MPTRACKINFO* info, DWORD* cursor, DWORD filter);
  int GetTrk(DWORD trackId, _MPTRACKINFO* info);
  int GetFirstBlk(DWORD trackId, DWORD* blockId, _MPBLOCKINFO* info, DWORD* cursor, DWORD filter);
  int GetNextBlk(DWORD trackId, DWORD* blockId, _MPBLOCKINFO* info, DWORD* cursor, DWORD filter);
  int GetBlk(DWORD trackId, DWORD blockId, _MPBLOCKINFO* info);
  int GetFirstEvnt(DWORD trackId, DWORD blockId, DWORD* eventId, tagMPEVENT* event, DWORD* cursor,
                   DWORD filter);
  int GetNextEvnt(DWORD trackId, DWORD blockId, DWORD* eventId, tagMPEVENT* event, DWORD* cursor,
                  DWORD filter);
  int GetEvnt(DWORD trackId, DWORD blockId, DWORD eventId, tagMPEVENT* event);
  /// Inserts an event; the caller holds the song exclusively (an edit step).
  int InsertEvnt(DWORD trackId, DWORD blockId, DWORD* eventId, const tagMPEVENT& event);
  int DeleteEvnt(DWORD trackId, DWORD blockId, DWORD eventId);
  /// Writes only the extension data (field mask 2) of a track, block or event.
  int SetTrk(DWORD* trackId, const _MPTRACKINFO& info);
  int SetBlk(DWORD trackId, DWORD* blockId, const _MPBLOCKINFO& info);
  int SetEvnt(DWORD trackId, DWORD blockId, DWORD* eventId, const tagMPEVENT& event);
  int InsertTrk(DWORD* trackId, const _MPTRACKINFO& info);
  int DeleteTrk(DWORD trackId);
  int InsertBlk(DWORD trackId, DWORD* blockId, const _MPBLOCKINFO& info);
  int DeleteBlk(DWORD trackId, DWORD blockId);

  /// The id of the first track (of every kind) whose number is `number`; 0 when none.
  DWORD GetTrkPos(DWORD number);
  /// As GetTrkPos over MIDI tracks only.
  DWORD FindTrkNo(DWORD number);
  /// The id of the track's first block; 0 when none.
  DWORD GetHeadBlkPos(DWORD trackId);
  /// The track's number; 0 when it cannot be read.
  DWORD GetTrkNo(DWORD trackId);
  /// The song position in ticks; 0 when the host does not say.
  std::int64_t GetSongPos();
  /// Stops the transport when it plays; starts it when it does not.
  void Stop();
  void Play();

  /// The port of the accompaniment track that plays `channel`; 0 for none.
  DWORD GetChPort(DWORD channel) const { return channel < 16 ? m_channelPorts[channel] : 0; }
  /// The accompaniment track that plays `channel`; 0 for none.
  DWORD GetChTrk(DWORD channel) const { return channel < 16 ? m_channelTracks[channel] : 0; }
  void SetChTrk(DWORD channel, DWORD trackId) {
    if (channel < 16) m_channelTracks[channel] = trackId;
  }
  void SetChPort(DWORD channel, DWORD portId) {
    if (channel < 16) m_channelPorts[channel] = portId;
  }
  void ClearChTrks() { std::fill(std::begin(m_channelTracks), std::end(m_channelTracks), 0); }
  void ClearChPorts() { std::fill(std::begin(m_channelPorts), std::end(m_channelPorts), 0); }
  /// Port and track of the styles' system-exclusive data; 0 for none.
  DWORD GetDefaultPort() const { return m_defaultPort; }
  void SetDefaultPort(DWORD portId) { m_defaultPort = portId; }
  DWORD GetSysExTrk() const { return m_sysExTrack; }
  void SetSysExTrk(DWORD trackId) { m_sysExTrack = trackId; }
  /// Sends one event at once through the host's output (`mode` 1: to the port); the port is
  /// that of the accompaniment track of the event's channel when one plays it. [any thread]
  int SendEvnt(const tagMPEVENT& event, DWORD mode = MPSENDTOPORT);
  /// The name of the song port `portId`; "NONE" for 0 or a port the song does not have.
  std::string GetPortName(DWORD portId);

  /// Keeps the selected-block list in step with a change message (a CMPmsg); other objects
  /// and other messages are ignored. [UI thread]
  void OnSongChange(const CObject* message);
  /// The track the last "track inserted" message named.
  DWORD GetInsertedTrack() const { return m_insertedTrack; }

  /// Opens an exclusive song lock whose undo step carries `name`; pair with EndEdit. [UI thread]
  int BeginEdit(const std::wstring& name);
  /// Closes the edit step opened by BeginEdit.
  void EndEdit();

  /// Calls `visit(eventId, event)` for every event of the filter in the block, in the host's
  /// order, and frees each event's data block afterwards; `visit` returns false to stop.
  template <class Visit> void ForEachEvent(DWORD trackId, DWORD blockId, DWORD filter, Visit visit) {
    DWORD eventId = 0, cursor = 0;
    tagMPEVENT event{};
    for (int ok = GetFirstEvnt(trackId, blockId, &eventId, &event, &cursor, filter); ok && eventId != 0;
         ok = GetNextEvnt(trackId, blockId, &eventId, &event, &cursor, filter)) {
      const bool more = visit(eventId, event);
      FreeEventData(event);
      if (!more) break;
    }
  }

  /// The id of the first track and of its first block (the master block); 0 when missing.
  bool GetMasterBlock(DWORD* trackId, DWORD* blockId, _MPBLOCKINFO* info = nullptr);

  /// Tick (editor time) to measure, beat, tick; measure 1, beat 1, tick 0 on failure.
  void TimeToMeas(std::int64_t tick, _EDT_MEAS* meas);
  /// Measure, beat, tick to a tick (editor time); 0 on failure.
  std::int64_t MeasToTime(_EDT_MEAS meas);
  /// The measure's start, lengths and meter; the defaults (2/4, lengths 0) on failure.
  void GetMeasInfo(std::uint32_t measure, _EDT_MEASINFO* info);
  /// The host's tick of measure 1, beat 1, tick 0.
  int GetSongOrigin(std::int64_t* origin);
  /// Ticks per quarter note of the song; 480 when the host does not say.
  std::uint32_t GetTimeBase();
  /// End of the master block; 0 when none.
  std::int64_t GetMasterEnd();
  /// Largest block end over every track after the first; 0 when none.
  std::int64_t GetTrkEnd();
  /// Largest end of the style blocks; 0 for none.
  std::int64_t GetStyleEnd() const;
  /// The largest of GetMasterEnd, GetTrkEnd and GetStyleEnd.
  std::int64_t GetSongEnd();

  /// The style blocks laid over the song, in start order (none until styles are laid).
  std::vector<StyleBlockSpan>& GetStyleBlocks() { return m_styleBlocks; }

  /// The blocks the user chose as the melody, in order.
  std::vector<_SEL_BLOCK_INFO>& GetSelBlockList() { return m_selectedBlocks; }

  // The melody: the blocks the arranger harmonises, found by the song's melody marker, by the
  // first named user track, or by channel.
  /// Empties the selected blocks and clears the melody flag.
  void ClearSelection();
  /// Selects every block of the named user track (number 1 to 16, a note in its first block)
  /// on the lowest channel, the first found among equal channels.
  void FindMelodyTrack();
  /// Clears the chord flag, the selection and `melodyMarker`, then walks the master block: a
  /// chord event sets the chord flag; a melody marker at measure 1, beat 1, tick 0 selects the
  /// blocks of its channel and becomes `melodyMarker`.
  void ScanMasterBlock(tagMPID* melodyMarker);
  /// Selects every block of the first user track (number 1 to 15) on `channel` that holds a
  /// note in its first block.
  void SelectChannelBlocks(DWORD channel);
  /// The selection by channel 0 to 6 in order; true when something was selected.
  bool SelectMelodyByChannel();
  /// Rebuilds the list of user tracks (number 1 to 15) holding none of the selected blocks.
  void CollectOtherTracks();
  const std::vector<DWORD>& GetOtherTracks() const { return m_otherTracks; }
  /// True when a user track numbered 1 to 15 has a name.
  bool HasNamedUserTrack();
  /// True when the track's first block holds an event of `filter`.
  bool TrackHasEvent(DWORD trackId, DWORD filter);
  /// The blocks the user selected in the song (on ordinary tracks) become the melody blocks.
  void SelectSongSelectedBlocks();
  /// The selected blocks' span: from the earliest first note (note-on or long note) of a
  /// block to the latest block end; false without selected blocks. A selection without notes
  /// starts at 0.
  bool GetSelectedSpan(std::int64_t* start, std::int64_t* end);
  /// True when the selected blocks hold a note.
  bool CheckMelody();
  /// The measures of the first and the last note of the selected blocks; false without notes.
  bool GetMelodyRange(std::int32_t* firstMeasure, std::int32_t* lastMeasure);
  bool HasMelody() const { return m_melodyFlag; }
  bool HasChords() const { return m_chordFlag; }

  /// The styles found on the machine and the default style of each meter.
  StyleTables& GetStyleTables() { return m_styleTables; }
  /// The style file through which styles are loaded: a new empty one, the old one deleted.
  CStyleFile* CreateStyleFile();
  void DeleteStyleFile();
  CStyleFile* GetStyleFile() const { return m_styleFile.get(); }
  /// Reads the song's starting meter from the master block: the last meter event of measure 1
  /// or at measure 2 beat 1, else the first later one; "04/04" without meter events.
  void UpdateSongMeter();
  const std::string& GetSongMeter() const { return m_songMeter; }

  /// The play switch handed to the style blocks when they start (1: they send their set-up).
  std::int32_t GetPlaySwitch() const { return m_playSwitch; }
  void SetPlaySwitch(std::int32_t value) { m_playSwitch = value; }

  /// What the style playback must send again on the accompaniment channels.
  ResendRequest& Resend() { return m_resend; }

 private:
  DWORD FindTrack(DWORD number, DWORD filter);
  bool Transport(bool play);

  SongLink m_link;
  DWORD m_insertedTrack = 0;
  DWORD m_channelPorts[16] = {};
  DWORD m_channelTracks[16] = {};
  DWORD m_defaultPort = 0;
  DWORD m_sysExTrack = 0;
  std::vector<_SEL_BLOCK_INFO> m_selectedBlocks;
  std::vector<StyleBlockSpan> m_styleBlocks;
  ResendRequest m_resend;
  std::int32_t m_playSwitch = 1;
  StyleTables m_styleTables;
  std::unique_ptr<CStyleFile> m_styleFile;
  std::string m_songMeter = "04/04";
  bool m_melodyFlag = false;
  bool m_chordFlag = false;
  std::vector<DWORD> m_otherTracks;
  std::wstring m_undoName;
  int m_openEdits = 0;
};

/// Holds the song lock shared (mode 0) for its lifetime; no-op without a song interface.
class SharedSongLock {
 public:
  explicit SharedSongLock(IMPSongData* song) : m_song(song) {
    if (m_song && FAILED(m_song->MPLock(0, nullptr))) m_song = nullptr;
  }
  ~SharedSongLock() {
    if (m_song) m_song->MPUnlock(0);
  }
  SharedSongLock(const SharedSongLock&) = delete;
  SharedSongLock& operator=(const SharedSongLock&) = delete;

 private:
  IMPSongData* m_song;
};

} // namespace arranger
