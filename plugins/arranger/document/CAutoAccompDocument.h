#pragma once
// CAutoAccompDocument: the arranger's plug-in document. It owns the editor, connects it to the
// player interfaces the host hands over, and offers the song services the editor, the panel
// and the chord lookup reach the song through beyond the plain walks: edit steps, the time
// origin, transport, position and meter, the host's selection, the chord events of the master
// track and the key of the song.

#include "platform/com/Stream.h"
#include "platform/sys/NamedMutex.h"
#include "plugins/arranger/document/CAaDocSettings.h"
#include "plugins/arranger/document/IArrangerPanel.h"
#include "plugins/arranger/editor/AccompTracks.h"
#include "plugins/arranger/editor/CEditor.h"
#include "plugins/arranger/editor/ChordEvent.h"
#include "plugins/arranger/styles/StyleBlockHost.h"
#include "plugins/arranger/styles/StyleBlockList.h"
#include "plugins/arranger/styles/StyleMarkers.h"
#include "pluginsdk/CExtDoc.h"

#include <memory>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace arranger {

/// Stage flags of the player's passes that the document plays the style blocks in.
inline constexpr DWORD kWindowRange = 0x1;
inline constexpr DWORD kWindowPlayStart = 0x10000;
inline constexpr DWORD kWindowPlayStop = 0x20000;
inline constexpr DWORD kWindowJump = 0x40000;

/// The key of the song as a key-signature event stores it.
struct SongKey {
  std::int8_t sharpsOrFlats = 0; ///< -7 .. +7
  std::uint8_t minor = 0;
};

class CAutoAccompDocument : public pluginsdk::CExtDoc, public IPersistStream, public StyleBlockHost {
  ZOLM_DOCUMENT_INTERFACES(pluginsdk::CExtDoc, IPersistStream)

 public:
  /// One chord of the master track: its time and its packed chord.
  struct ChordElement {
    std::int64_t time;
    std::uint32_t code;
  };
  using ChordAt = ChordInForce;
  struct FoundChord {
    std::uint8_t root = 0, type = 0, bassRoot = 127, bassType = 127;
  };

  CAutoAccompDocument();

  /// Connects to the song. Only one arranger of the user is connected at a time: the first to
  /// connect holds the name "Bandkit" until it is deleted, and every other fails with E_FAIL.
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode, DWORD timeContext,
                    DWORD* queueFlags) override;
  HRESULT MPDisconnect() override;
  /// Hands every notification, wrapped in a CMPmsg, to the editor. [UI thread]
  HRESULT MPNotify(tagMPMSG* message) override;

  CEditor& GetEditor() { return m_editor; }

  // ---- Style blocks (CAutoAccompDocumentStyles.cpp) -----------------------------------------
  /// The style blocks of the song.
  StyleBlockList& GetStyles() { return m_styles; }
  StyleMarkers& GetMarkers() { return m_markers; }
  /// Adds a loaded block at `time` with a new id; inside an open edit step its marker goes into
  /// the master block in that step, so that undo and redo hide and show it. Its index, or -1.
  /// [UI thread]
  int AddStyle(DWORD time, std::unique_ptr<CStyleBlk> block);
  /// Deletes the marker of `block` inside the caller's edit step and hides the block (the
  /// host's undo shows it again). FALSE when the block is not in the list. [UI thread]
  BOOL RemoveAtStyle(CStyleBlk* block);
  /// Sets the times of `block` and rewrites its marker inside the caller's edit step.
  BOOL StyleMove(CStyleBlk* block, DWORD start, DWORD end);
  /// Splits `block` at `time` (the copy takes the part after it, with its own marker inside
  /// the caller's edit step); the copy, or null.
  CStyleBlk* DivideStyle(CStyleBlk* block, DWORD time);
  /// Destroys every style block (their markers stay in the song). [UI thread]
  void RemoveStyle();
  /// A new empty block bound to this document.
  std::unique_ptr<CStyleBlk> NewStyle() { return std::make_unique<CStyleBlk>(this); }

  // ---- Accompaniment tracks and live playback (CAutoAccompDocumentPlayback.cpp) ------------
  /// Claims tracks 25 to 32 for the parts (names, channel tables, channel map).
  BOOL SetUpAccompTracks();
  AccompTracks& GetAccompTracks() { return m_accompTracks; }
  /// Whether an arrangement is present (nothing sounds while it is not); under the lock the
  /// playback passes take. [UI thread]
  void SetArrangementPresent(bool present);
  /// The arrangement settings (read and changed on the UI thread).
  const CAaDocSettings& GetSettings() const { return m_settings; }

  // ---- IPersistStream: the settings record (CAutoAccompDocumentSettings.cpp) ----------------
  HRESULT GetClassID(CLSID* clsid) override;
  /// S_OK: the settings are always saved.
  HRESULT IsDirty() override { return S_OK; }
  /// Reads a settings record; the document's settings change only when the whole read succeeded.
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  /// The bytes Save writes.
  HRESULT GetSizeMax(ULONGLONG* size) override;
  /// Plays the style blocks into one pass of the player, by its stage flags: a play start
  /// sends the channels' state and starts the blocks covering the place, a stop ends their
  /// notes, a window renders its ticks up to, not including, its end, and a jump restarts the
  /// blocks at the new place. Nothing sounds while no arrangement is present. Allocates
  /// nothing. [playback thread]
  HRESULT ProcessEventWindow(IMPEventList* list, void* window);

  // StyleBlockHost
  bool IsArrangementPresent() const override { return m_settings.arrangementPresent != 0; }
  bool IsNoteTrackingOff(DWORD channel) const override;
  void TrackNote(DWORD channel, BYTE note, bool on) override;
  bool GetChordAt(std::int64_t tick, ChordInForce* chord) override;
  DWORD GetSysExTrack() const override { return m_editor.GetSysExTrk(); }
  DWORD GetDefaultPort() const override { return m_editor.GetDefaultPort(); }
  DWORD GetChannelTrack(DWORD channel) const override { return m_editor.GetChTrk(channel); }
  DWORD GetChannelPort(DWORD channel) const override { return m_editor.GetChPort(channel); }
  bool IsFirstBlock(const CStyleBlk* block) const override { return block && m_styles.FirstBlock() == block; }
  std::int64_t GetSongEnd() override { return m_songEnd; }
  std::string GetPortName(DWORD portId) override { return m_editor.GetPortName(portId); }
  DWORD FindTrackNumber(DWORD number) override { return m_editor.FindTrkNo(number); }
  void SendNow(const tagMPEVENT& event) override { m_editor.SendEvnt(event); }
  /// Whether the style playback holds `note` sounding on `channel` (8 to 15) while the part is off.
  bool IsNoteTracked(DWORD channel, BYTE note) const;
  /// Part switch B of `channel` 8 to 15.
  void SetPartSwitch(DWORD channel, bool on);

  // ---- The panel (CAutoAccompDocumentPanel.cpp) ---------------------------------------------
  /// The panel, registered by the panel itself while it lives; null without.
  IArrangerPanel* GetPanel() const { return m_panel; }
  void SetPanel(IArrangerPanel* panel) { m_panel = panel; }
  /// Declares the arrangement out of date: clears it and asks the panel to rebuild (once until
  /// the panel clears the flag; while the panel rebuilds, only the skip flag is cleared).
  /// FALSE without a panel.
  BOOL InvalidateArrangement();
  bool IsInvalidated() const { return m_invalidated; }
  void ClearInvalidated() { m_invalidated = false; }
  /// While set, the next invalidation only clears it.
  void SetSkipNextReset(bool skip) { m_skipNextReset = skip; }
  bool GetSkipNextReset() const { return m_skipNextReset; }
  /// Nothing plays any more: the blocks go, the tracks are given up, the queue is emptied.
  BOOL ClearArrangement();
  /// Works off the queued track changes.
  void ApplyTrackChanges();
  /// The queued changes, oldest first.
  const std::deque<TrackChange>& TrackChanges() const { return m_trackChanges; }
  /// The message that announces queued changes was handled: the next change posts one again.
  void ClearTrackChangesPosted() { m_trackChangesPosted = false; }
  /// Works off the tracks whose first (1) or second (2) switch changed.
  void ApplySwitchChanges(int which);
  /// TRUE when tracks 17 to 32 on accompaniment channels play the channel expected of them.
  BOOL CheckChModify();
  /// Whether the accompaniment tracks were set up (the panel's word).
  std::int32_t GetTracksReady() const { return m_tracksReady; }
  void SetTracksReady(std::int32_t ready) { m_tracksReady = ready; }
  /// Part switch A of `channel` (the part button), only while the channel has its track.
  void SetPartSwitchA(DWORD channel, bool on);
  BOOL IsPartSwitchOn(DWORD channel) const { return m_settings.GetPartSwitchA(static_cast<int>(channel)) ? TRUE : FALSE; }
  /// The settings the panel changes: choices, texts, flags.
  CAaDocSettings& EditSettings() { return m_settings; }


  // ---- Edit steps and plain access ----------------------------------------------------------
  /// Opens an exclusive song lock with an undo step named `name`. [UI thread]
  BOOL BeginEdit(const std::wstring& name);
  /// Closes the step opened by BeginEdit with the unlock flags.
  BOOL EndEdit(DWORD flags = 0);
  /// Inserts an event under its own exclusive lock scope. [UI thread]
  BOOL InsertEvent(DWORD track, DWORD block, const tagMPEVENT& event);
  BOOL GetEvent(DWORD track, DWORD block, DWORD eventId, tagMPEVENT& event);
  /// The largest track number among the MIDI tracks; 0 for none.
  DWORD GetHighestTrackNumber();

  // ---- Time ---------------------------------------------------------------------------------
  BOOL GetSongOrigin(std::int64_t& origin);
  /// Editor time to measure, beat, tick (the origin added).
  BOOL TimeToMeasure(std::int64_t time, DWORD& measure, DWORD& beat, DWORD& tick);
  /// Measure, beat, tick to editor time (the origin subtracted when known).
  BOOL MeasureToTime(DWORD measure, DWORD beat, DWORD tick, std::int64_t& time);
  /// Ticks per quarter note; 480 when the host does not say. Always TRUE.
  BOOL GetTicksPerQuarter(DWORD& value);
  /// Fills the editor's style catalogue from the style list and the Style folder of the
  /// arranger's folder; TRUE when the Style folder holds a genre folder.
  BOOL BuildStyleFileList();
  BOOL GetTimeResolution(DWORD context, DWORD& ticksPerQuarter);
  BOOL ConvertTime(std::int64_t time, DWORD fromFormat, DWORD fromContext, std::int64_t& out, DWORD toFormat,
                   DWORD toContext);
  /// Reference time (format 1) to music ticks; music time unchanged; any other format 0.
  std::int64_t ToTicks(DWORD format, std::int64_t time);

  // ---- Parameters ---------------------------------------------------------------------------
  BOOL GetParameter(REFGUID parameter, std::int64_t position, DWORD size, void* value);
  BOOL SetParameter(REFGUID parameter, std::int64_t position, DWORD size, const void* value);
  BOOL SetTransportState(DWORD word);
  BOOL IsPlaying();
  BOOL IsRecording();
  BOOL GetSongPosition(std::int64_t& tick);
  BOOL SetSongPosition(std::int64_t tick);
  /// The meter record (first word, numerator, denominator exponent) in force at the tick.
  BOOL GetMeterAt(std::int64_t tick, DWORD (&meter)[3]);

  // ---- Ports --------------------------------------------------------------------------------
  /// Sends the event at once through the host's output (port by channel, see CEditor::SendEvnt).
  /// Sends at once the state that `state` asks for, in force at the song position, through the
  /// first style block covering it (the blocks' controller cache reset first). TRUE when a
  /// block sent it. [UI thread]
  BOOL ChaseAtSongPos(const ResendState& state);
  BOOL SendEvent(const tagMPEVENT& event, DWORD mode) { return m_editor.SendEvnt(event, mode) ? TRUE : FALSE; }
  /// The number of ports of the application's list (0) and of the song's list (1).
  BOOL GetPortCounts(DWORD& applicationPorts, DWORD& songPorts);
  /// Name and id of port `index` of the song's list (selector 0) or the application's (else);
  /// an index past the end leaves both unchanged and still succeeds.
  BOOL GetPortName(DWORD index, std::string& name, DWORD& portId, int selector);

  // ---- Selection ----------------------------------------------------------------------------
  BOOL CountSelectedBlocks(DWORD& count);
  BOOL SelectEvent(DWORD track, DWORD block, DWORD eventId);
  /// Marks an event as selected (once per event of the master block).
  void AddSelectedEvent(DWORD track, DWORD block, DWORD eventId);
  BOOL IsEventSelected(DWORD eventId) const;
  BOOL HasSelectedEvents() const { return !m_selection.empty(); }
  /// The selected events by (block id, track id).
  const std::map<std::pair<DWORD, DWORD>, std::set<DWORD>>& SelectedEvents() const { return m_selection; }

  // ---- Chords and key -----------------------------------------------------------------------
  /// Rebuilds the chord list from the master block. [UI thread]
  void ReadChordEvents();
  const std::vector<ChordElement>& ChordList() const { return m_chords; }
  /// The chord in force at `tick` and the next one.
  BOOL GetChordAt(std::int64_t tick, ChordAt& out);
  /// The last chord event strictly between a and b on the master track; FALSE when none.
  BOOL FindChordEvent(std::int64_t a, std::int64_t b, FoundChord& out);
  /// Finds the song key: the last key signature up to measure 2 beat 1 (else the first later
  /// one), else the key of the chord over the melody.
  void DetectSongKey();
  const SongKey& GetSongKey() const { return m_songKey; }

 protected:
  ~CAutoAccompDocument() override;

 protected:
  HRESULT FormatSlot3(IMPEventList* list, void* window) override { return ProcessEventWindow(list, window); }

 private:
  /// The editor's state as stored after the settings record: the accompaniment tracks by
  /// number, the play switch and the shown style blocks.
  struct EditorState {
    std::array<DWORD, 16> trackNumbers{};
    std::int32_t playSwitch = 1;
    std::vector<std::unique_ptr<CStyleBlk>> blocks;
  };
  /// Writes the settings record, then the editor's state while a song is connected.
  void StoreDocument(CArchive& ar);
  void StoreEditorState(CArchive& ar);
  void LoadEditorState(CArchive& ar, EditorState* state);
  /// Puts a whole loaded editor state in place.
  void ApplyEditorState(EditorState state);

  /// The chord of the chord list at `tick`; the last chord lasts to `songEnd`.
  void ChordOfList(std::int64_t tick, std::int64_t songEnd, ChordAt* out) const;
  /// The key from the chord found over the first selected melody block's notes.
  void KeyFromFirstChord();
  /// Calls `visit(list)` on a port list of the host and frees it afterwards.
  template <class Visit> bool WithPorts(BOOL song, Visit visit);

  /// Hands the shown blocks' spans to the editor (the analysis reads scenes from them).
  void RefreshStyleSpans();
  /// The panel's share of a notification: queued changes, switch lists, invalidation.
  void NotifyPanel(const tagMPMSG& message);
  /// Tells the panel of a transport change.
  void PassToPanel(const tagMPMSG& message);
  bool IsArrangementChange(const tagMPMSG& message);
  void QueueTrackChange(const tagMPMSG& message);
  /// Tells the host, while it plays, that the arranger gives up its tracks.
  void ReleaseAccompTracks();

  /// Takes the arranger's instance name unless this document holds it already; false while
  /// another arranger holds it.
  bool TakeInstanceName();

  CEditor m_editor;
  StyleBlockList m_styles;
  StyleMarkers m_markers{m_editor, m_styles};
  AccompTracks m_accompTracks{m_editor};
  CAaDocSettings m_settings;
  std::array<std::array<std::uint32_t, 128>, 8> m_noteTables{};
  std::atomic<std::int64_t> m_songEnd{0};
  std::vector<ChordElement> m_chords;
  std::map<std::pair<DWORD, DWORD>, std::set<DWORD>> m_selection; ///< (block, track) -> events
  SongKey m_songKey;
  int m_openEdits = 0;
  std::unique_ptr<sys::NamedMutex> m_instanceName; ///< held from the first connection on
  IArrangerPanel* m_panel = nullptr;
  bool m_invalidated = false;
  bool m_skipNextReset = false;
  bool m_trackChangesPosted = false;
  std::int32_t m_tracksReady = 0;
  std::deque<TrackChange> m_trackChanges;
  std::vector<DWORD> m_switch1Tracks; ///< tracks whose first switch changed
  std::vector<DWORD> m_switch2Tracks; ///< tracks whose second switch changed
};

/// The key signature (sharps positive, flats negative) of the major or minor key whose tonic
/// is `pitchClass`, on the side with fewer accidentals.
std::int8_t KeySignatureOfTonic(int pitchClass, bool minor);

} // namespace arranger
