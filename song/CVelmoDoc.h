#pragma once
// CVelmoDoc: the song document. It owns the track list (the first track is the master track,
// whose first block carries the meter, tempo and key events), the song lock, the published
// meter/tempo/key maps, the undo history with its bins, the selections and the song's MIDI
// port maps, and it broadcasts every change to its registered observers.
//
// Items are named by list positions (PosList). Every edit runs inside an open undo step
// (BeginUndo ... EndUndo) and fails without one; edits that need the lock take it themselves
// or rely on the caller's exclusive hold, as each says. All editing members run on the editing
// (user-interface) thread; conversions and the map lookups may run on any thread.

#include "devicedb/DeviceDatabase.h"
#include "platform/com/ComPtr.h"
#include "player/PlayerContract.h"
#include "song/DocumentFileState.h"
#include "core/ICoreMain.h"
#include "song/AudioEngineLink.h"
#include "song/CAudioPortMap.h"
#include "song/CMidiPortMap.h"
#include "song/PlayerSettings.h"
#include "platform/rt/Published.h"
#include "song/CSongLock.h"
#include "song/CTrack.h"
#include "song/CUndo.h"
#include "song/ISongRuntime.h"
#include "song/ISongServices.h"
#include "song/PluginManagerFactory.h"
#include "song/SongMaps.h"
#include "song/TrackIndexMap.h"

#include <atomic>
#include <deque>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace song {

/// Receives every change the song broadcasts. [UI thread, song lock held by the sender]
class ISongObserver {
 public:
  virtual ~ISongObserver() = default;
  virtual void OnSongMessage(const tagMPMSG& message) = 0;
};

/// Names one song item: track, block and event positions (any may be null).
struct CPosObj {
  Position track = nullptr;
  Position block = nullptr;
  Position event = nullptr;
};

/// Edit flags of the open step.
enum EditFlag : std::uint32_t {
  kEditMeterChanged = 0x1,
  kEditTempoChanged = 0x2,
  kEditKeyChanged = 0x4,
  kEditLinkDeleteConfirmed = 0x100,
  kEditMergeRefused = 0x10000000,
  kEditRefusedBusy = 0x20000000,
  kEditLinkRefused = 0x40000000,
  kEditMapEventAtZero = 0x80000000,
};

/// Transport state bits.
enum TransportBit : std::uint32_t { kPlaying = 0x1, kRecording = 0x2 };

/// What a new document holds.
enum class SongStart {
  Default,  ///< the default song: master track and 80 tracks
  Empty,    ///< no track: for a document that a file's song fills before anyone sees it
};

class CVelmoDoc {
 public:
  /// A document holding the song `start` says, with copies of the application's MIDI port
  /// maps when given. `services` may be null (no neighbours).
  explicit CVelmoDoc(ISongServices* services = nullptr, const CMidiPortMap* appOutput = nullptr,
                     const CMidiPortMap* appInput = nullptr, SongStart start = SongStart::Default);
  ~CVelmoDoc();
  CVelmoDoc(const CVelmoDoc&) = delete;
  CVelmoDoc& operator=(const CVelmoDoc&) = delete;

  // ---- Lock, observers, state ---------------------------------------------------------------
  CSongLock& Lock() { return m_lock; }
  /// The document's core section, taken before the lock by work that must not interleave with
  /// device core calls.
  std::recursive_mutex& CoreSection() { return m_coreSection; }
  void AddObserver(ISongObserver* observer);
  void RemoveObserver(ISongObserver* observer);
  /// Sends `message` to every observer and clears its type afterwards. Always 0.
  int BroadcastMessage(const tagMPMSG& message);
  /// The message being broadcast (all-zero type outside a broadcast).
  const tagMPMSG& CurrentMessage() const { return m_currentMessage; }

  std::uint32_t TransportBits() const { return m_transport.load(); }
  void SetTransportBits(std::uint32_t bits) { m_transport.store(bits); }
  bool IsAudioRecording() const { return m_audioRecording.load(); }
  void SetAudioRecording(bool on) { m_audioRecording.store(on); }
  /// The tick the transport stands at; blocks bring their playback state to it.
  std::int32_t CurrentSongTick() const { return m_songTick.load(); }
  void SetCurrentSongTick(std::int32_t tick) { m_songTick.store(tick); }
  /// Sync source: 2 = MIDI clock (the core's tempo is then left alone).
  void SetSyncSource(std::int32_t source) { m_syncSource = source; }
  bool IsModified() const { return m_modified; }
  bool IsChanged() const { return m_changed; }
  /// Clears the changed and modified flags (the song was just saved). [UI thread]
  void ClearModified() { m_modified = m_changed = false; }
  std::uint32_t EditFlags() const { return m_editFlags; }
  /// Shows the string and returns false when the transport bits share a bit with `mask`.
  bool CheckTransportIdle(std::uint32_t mask, std::uint32_t stringId);

  // ---- Device database ----------------------------------------------------------------------
  /// Opens the first database manager listed under HKEY_LOCAL_MACHINE
  /// "Software\Corvane\Zolm\DatabaseManager" that can be created, initialised with the
  /// services' database site; false (and no manager) when none is listed, none can be created
  /// or its Initialize fails. Called by the constructor. [UI thread]
  bool OpenDatabaseManager();
  /// The document's database manager, or null. [UI thread]
  IDeviceDatabase* DatabaseManager() const { return m_databaseManager.Get(); }

  // ---- Song content -------------------------------------------------------------------------
  /// Clears the history, builds the song `start` says and rebuilds every map.
  void RebuildSongState(SongStart start = SongStart::Default);
  /// Deletes the tracks (telling the observers of each deletion), empties the undo lists and the
  /// maps.
  void FreeSong();
  /// The default song: master track, 32 MIDI, 16 audio, 16 MIDI, 16 audio tracks.
  bool CreateDefaultSong();
  /// The tick at which the song ends (events of the master block, block ends, audio clips).
  /// Takes the lock shared.
  std::int32_t GetSongEndTick();
  /// Adds the path of every wave event in every normal block as a key (empty value); with
  /// `fromIndex49` only tracks whose index is 49 or more are looked at. The project writer
  /// decides with it which files go into a project. [UI thread, song lock shared]
  void CollectWaveFilePaths(std::map<std::wstring, std::wstring>& paths, bool fromIndex49) const;

  // ---- Track list (callers hold the lock at least shared) -----------------------------------
  PosList<CTrack>& Tracks() { return m_tracks; }
  std::size_t GetTrackCount() const { return m_tracks.GetCount(); }
  Position FindTrackPosition(std::int32_t index) const;
  Position GetFirstTrackPosition() const { return m_tracks.GetHeadPosition(); }
  Position GetLastTrackPosition() const { return m_tracks.GetTailPosition(); }
  bool GetTrackIndex(Position track, std::int32_t& index) const;
  CTrack* GetTrack(Position track) const { return track ? m_tracks.GetAt(track) : nullptr; }
  bool GetTrackInfo(Position track, SongTrackInfo& info) const;
  CTrack* GetMasterTrack() const;
  /// The master track's first block, or null.
  CBlock* GetMasterBlock() const;
  /// Writes each track's list index into its index field.
  void RenumberTracks();

  /// Changes a track's record with the transport rules; broadcasts even when nothing changed.
  /// Returns the track's position afterwards, null on failure. Needs no open step.
  Position SetTrackInfo(Position track, const SongTrackInfo& info, bool withExtension);
  /// Inserts a track before the one at the record's index (at least 1), or appends. Takes the
  /// lock exclusive; inside an open step; flags bit 4 makes it current.
  Position InsertTrack(const SongTrackInfo& info, bool withExtension, std::uint32_t flags);
  /// Deletes a track (never the master). Takes the lock exclusive; inside an open step.
  bool DeleteTrack(Position track);
  /// Moves a track after `after`. Takes the lock exclusive; inside an open step.
  Position MoveTrack(Position track, Position after);
  /// Deletes every track but the master (cleared to its defaults) or, with the flag, all.
  /// No undo; the caller holds the lock.
  void DeleteAllTracks(bool includingMaster);
  /// Appends a track at the end (no undo, no broadcast); null when memory runs out.
  Position AddTrackAtEnd(std::unique_ptr<CTrack> track);

  // ---- Blocks (callers hold the lock) -------------------------------------------------------
  std::size_t GetTrackBlockCount(Position track) const;
  bool GetBlockIndex(Position track, Position block, std::int32_t& index) const;
  Position FindBlockPosition(Position track, std::int32_t index) const;
  CBlock* GetBlock(Position track, Position block) const;
  bool GetBlockInfo(Position track, Position block, SongBlockInfo& info) const;
  /// For a link block, the block whose events it plays (null when the target is missing);
  /// for a normal block, the block itself.
  CBlock* ResolveEventBlock(Position track, Position block) const;

  Position SetBlockInfo(Position track, Position block, const SongBlockInfo& info,
                        bool withColour);
  /// Takes the lock exclusive; inside an open step; never the master track.
  Position InsertBlock(Position track, const SongBlockInfo& info, bool withColour,
                       std::uint32_t flags);
  bool DeleteBlock(Position track, Position block);
  Position MoveBlock(Position track, Position block, Position destTrack, std::int32_t newStart);
  Position CopyBlock(Position track, Position block, Position destTrack, std::int32_t newStart);
  /// Copies the source block's events into the destination at `atTick`; the caller deletes
  /// the source.
  bool ConnectBlocks(Position track, Position source, Position destTrack, Position dest,
                     std::int32_t atTick);
  /// Takes the core section, then the lock exclusive.
  bool DivideBlock(Position track, Position block, std::int32_t atTick);
  bool CanDivideBlock(const CBlock& block, std::int32_t atTick) const;
  /// Takes the core section, then the lock exclusive.
  bool ConvertLinkToNormal(Position track, Position block);
  bool SetBlockEnd(Position track, Position block, std::int32_t newEnd);
  /// No undo, no broadcast.
  bool SetBlockMute(Position track, Position block, std::uint32_t mute);
  /// No undo; takes the lock exclusive and broadcasts the block value message.
  bool SetBlockEndDirect(Position track, Position block, std::int32_t end);
  bool IsLinkTarget(Position track, Position block) const;

  // ---- Events (callers hold the lock) -------------------------------------------------------
  std::size_t GetEventCount(Position track, Position block) const;
  Position FindEventPosition(Position track, Position block, std::int32_t index) const;
  /// Copies the record; with `absolute` the (link) block's start is added to the time.
  bool GetEventData(Position track, Position block, Position event, SongEventData& data,
                    bool absolute) const;
  /// Takes the lock exclusive; inside an open step. Returns the event's position afterwards.
  Position SetEvent(Position track, Position block, Position event, const SongEventData& data,
                    bool withExtension);
  /// Inside an open step; flags bit 4 selects the new event.
  Position InsertEvent(Position track, Position block, const SongEventData& data,
                       bool withExtension, std::uint32_t flags);
  bool DeleteEvent(Position track, Position block, Position event, bool force);
  /// Inserts an event given in song time, moving the block start back and growing its end as
  /// needed. No undo record.
  bool AddEventGrowBlock(Position track, Position block, const SongEventData& data,
                         bool withExtension);

  // ---- Master-track upkeep ------------------------------------------------------------------
  /// Keeps one tempo event per tick; `direct` deletes at once, else through DeleteEvent.
  bool RefreshMasterTempoEvents(bool direct);
  /// Removes extra meter events and moves meter events to measure starts (through SetEvent).
  bool RebuildMasterTrackEvents();
  /// Puts a tempo of 500000 and a 4/4 meter at the head of the master block when missing.
  bool EnsureInitialTempoAndMeter();

  // ---- Maps and time ------------------------------------------------------------------------
  bool RebuildMeterMap();
  bool RebuildKeyMap();
  /// Rebuilds the tempo map under the current tempo mode.
  bool ApplyTempoMode();
  /// The current maps for a short read. [any thread, no lock]
  MapPublisher::Reader ReadMaps() const { return MapPublisher::Reader(m_maps); }
  std::int64_t TickToRefTime(std::int32_t tick) const;
  std::int32_t RefTimeToTick(std::int64_t refTime) const;
  MusicalPosition TickToMeasure(std::int32_t tick, CMeter* used = nullptr) const;
  std::int32_t MeasureToTick(const MusicalPosition& position) const;
  std::int32_t GetFirstMeasure() const;
  std::uint32_t GetEffectiveTempo(std::uint32_t tempo) const;
  void UpdateTempoAt(std::int32_t tick);
  /// The effective tempo at the position, or with `asPercentage` the scale in percent.
  std::uint32_t GetTempo(bool asPercentage) const;
  void SetTempo(std::uint32_t value, bool asPercentage);
  void SetTempoMode(TempoMode mode);
  const TempoSettings& GetTempoSettings() const { return m_tempoSettings; }

  // ---- User audio (CVelmoDocUserAudio.cpp) -------------------------------------------------
  /// True when an audio track has a wave event with its wave record in one of its blocks,
  /// counting with `userOnly` only tracks of index 65 to 80, else with `outsideUser` only the
  /// others, else every audio track. Takes the song lock shared. [UI thread]
  bool HasUserAudioTrack(bool userOnly, bool outsideUser);
  /// After a tempo percentage change by `ratio` (old / new percentage): scales every audio
  /// clip's end and fits its block's end to the clip, broadcasting each block it changes; sets
  /// `changed` (when given) once a clip was touched. Nothing happens at 100 percent while no
  /// clip was ever stretched. Takes the song lock exclusive. [UI thread]
  void StretchUserAudio(double ratio, bool* changed);
  /// Puts stored tempo settings back without applying or broadcasting them (a project read).
  void RestoreTempoSettings(const TempoSettings& settings) { m_tempoSettings = settings; }
  /// Set whenever the tempo or mode is set; the transport clears it.
  std::atomic<std::int32_t>& TempoChangedFlag() { return m_tempoChanged; }

  // ---- Undo ---------------------------------------------------------------------------------
  bool BeginUndo(const std::string& name);
  void EndUndo(bool commit);
  bool AddUndoRecord(std::unique_ptr<CUndoObj> record);
  bool Undo();
  bool Redo();
  bool GetUndoName(std::string& name) const;
  bool GetRedoName(std::string& name) const;
  bool GetUndoStepName(std::int32_t index, std::string& name) const;
  void ClearUndo();
  void ClearUndoHistory();
  /// Empties the undo history at the user's request; a song that had steps becomes modified.
  void DeleteUndoHistory();
  std::int32_t UndoDepth() const { return m_undoDepth; }
  /// The current step (the one Undo takes back), -1 when none.
  std::int32_t UndoIndex() const { return m_undoIndex; }
  std::size_t UndoStepCount() const { return m_history.size(); }
  void ReplaceTrackPosition(Position oldPos, Position newPos);
  void ReplaceBlockPosition(Position oldPos, Position newPos);
  void ReplaceEventPosition(Position oldPos, Position newPos);

  // ---- Selections ---------------------------------------------------------------------------
  /// The plug-ins' select request (item kind 1-3, operation, flags, target); a result code.
  HRESULT Select(std::uint32_t kind, std::uint32_t operation, std::uint32_t flags,
                 const CPosObj* target);
  void SelectBlock(Position track, Position block);
  bool DeselectBlock(Position block);
  bool ClearBlockSelection();
  bool IsBlockSelected(Position block) const { return m_blockSelection.count(block) != 0; }
  const std::unordered_map<Position, CPosObj>& BlockSelection() const { return m_blockSelection; }
  void SelectEvent(Position track, Position block, Position event);
  bool DeselectEvent(Position event);
  bool ClearEventSelection();
  bool IsEventSelected(Position event) const { return m_eventSelection.count(event) != 0; }
  const std::unordered_map<Position, CPosObj>& EventSelection() const { return m_eventSelection; }
  bool MoveBlockSelection(Position oldBlock, Position newTrack, Position newBlock);
  bool MoveEventSelectionBlock(Position oldBlock, Position newTrack, Position newBlock);
  bool MoveEventSelection(Position oldEvent, Position newEvent);
  bool ReplaceBlockSelectionTrack(Position oldTrack, Position newTrack);
  bool ReplaceEventSelectionTrack(Position oldTrack, Position newTrack);
  /// Takes the lock exclusive, silences the previous current track and broadcasts.
  void SetCurrentTrack(Position track);
  Position CurrentTrack() const { return m_currentTrack; }

  // ---- Ports --------------------------------------------------------------------------------
  CMidiPortMap* MidiOutputPorts() { return m_midiOut.get(); }
  CMidiPortMap* MidiInputPorts() { return m_midiIn.get(); }
  /// The application's MIDI output port map the song was made with, or null.
  const CMidiPortMap* AppMidiOutputPorts() const { return m_appMidiOut; }
  /// The song's copies of the audio device's input and output ports; null until the
  /// application hands them over.
  const CAudioPortMap* AudioInputPorts() const { return m_audioIn.get(); }
  const CAudioPortMap* AudioOutputPorts() const { return m_audioOut.get(); }
  /// Copies the application's audio port maps (null: the song has none of that direction);
  /// false when memory runs out (the song then has none). [UI thread]
  bool SetAudioPortMaps(const CAudioPortMap* input, const CAudioPortMap* output);
  /// Merges the application's maps into the song's and broadcasts MPMSG_PORTS_CHANGED.
  int RefreshPortMaps(const CMidiPortMap* appOutput, const CMidiPortMap* appInput);

  // ---- Plug-in host -------------------------------------------------------------------------
  /// The song's plug-in manager (made in the constructor when a factory is installed), or
  /// null. Code that links the plug-in host includes pluginhost/CPluginManager.h to use it.
  pluginhost::CPluginManager* PluginManager() const { return m_pluginManager.get(); }
  /// The neighbours the document calls (never null).
  ISongServices& Services() const { return *m_services; }
  /// Numbers the tracks 0, 1, 2, ... in list order (the master track 0) and publishes the
  /// map whole. Takes the lock exclusive. [UI thread]
  void BuildTrackIndexMap();
  /// Copies the index of the track whose handle is `trackId` (as player events carry it) into
  /// `index` when the map holds it, else leaves `index` alone; always true.
  /// [any thread, real-time safe]
  bool FindTrackIndex(std::uint32_t trackId, std::int32_t& index) const;
  /// The song's master transposition in semitones, added to each track's for outgoing and
  /// queued notes. [any thread]
  std::int32_t MasterTranspose() const { return m_masterTranspose.load(); }
  void SetMasterTranspose(std::int32_t semitones) { m_masterTranspose.store(semitones); }
  /// Set when an install merged a song a plug-in handed over into the master track, cleared
  /// by every other install; it chooses the track whose system-exclusive messages play and
  /// are chased (song/SysExTrack.h). [any thread]
  bool MergedMaster() const { return m_mergedMaster.load(); }
  void SetMergedMaster(bool merged) { m_mergedMaster.store(merged); }
  /// Set when an audio track or one of its blocks changes while the song plays; the
  /// transport's next window clears it and reads the audio blocks' clips again. [any thread]
  std::atomic<std::int32_t>& AudioRefreshRequest() { return m_audioRefresh; }

  // ---- File -------------------------------------------------------------------------------
  /// The file the song came from or was saved as, its stored transport words and its
  /// temporary files. [UI thread]
  DocumentFileState& FileState() { return m_fileState; }
  // ---- Port indexes (CVelmoDocTransport.cpp) ----------------------------------------------
  /// Rebuilds output port id -> device index and input device index -> port id from the
  /// present, open device ports.
  void IndexOutputPorts();
  void IndexInputPorts();
  const std::map<std::uint16_t, std::int32_t>& OutputIndex() const { return m_outputIndex; }
  const std::map<std::int32_t, std::uint16_t>& InputIndex() const { return m_inputIndex; }
  /// Merges the application's live map of that direction into the song's and re-indexes.
  void MergeMidiOutputPorts();
  void MergeMidiInputPorts();
  /// The song port standing for an application port (same type, name ignoring case); 0.
  std::uint16_t FindOutputPortForAppPort(std::uint16_t appPort) const;
  std::uint16_t FindInputPortForAppPort(std::uint16_t appPort) const;

  // ---- Device core and player settings (CVelmoDocTransport.cpp) ---------------------------
  /// Detaches the current core (stopping the threads) and attaches `core` (null: none); the
  /// caller keeps the core alive while it is attached. [UI thread]
  void AttachCore(ICoreMain* core);
  ICoreMain* Core() const { return m_core; }
  const PlayerSettings& Player() const { return m_player; }
  /// The player settings as a stored song restores them: written in place, without setters,
  /// broadcasts or calls to the core; the writer then calls PublishInputSettings.
  /// [UI thread, not playing]
  PlayerSettings& RestoredPlayer() { return m_player; }
  /// Copies the application's player settings, its ports mapped to the song's.
  void LoadSettingsFromApp();
  // Setters: false when refused (3033 while playing, or recording where said).
  bool SetThruSettings(const ThruSettings& thru);
  bool SetMidiFilters(const MidiFilterSettings& filters);
  bool SetSysExSettings(const SysExSettings& sysEx);
  bool SetSyncSettings(const SyncSettings& sync);
  bool SetPlayMode(std::uint32_t mode);
  void SetClickMode(std::uint32_t mode);
  bool SetClickSettings(const ClickSettings& click);
  void ApplyClickSettings();
  bool SetRecordSettings(const RecordSettings& record);
  bool SetRecordSettingsEx(const RecordSettings& record, const StepRecordSettings& step);
  void SetLoop(std::int32_t on, std::int32_t start, std::int32_t end);
  void SetRemoteControlSettings(const RemoteControlSettings& remote);
  bool SetSampleRate(std::uint32_t hz);
  bool SetAudioBitDepth(std::uint32_t format);
  bool SetAudioBufferSettings(const AudioBufferSettings& buffering);
  void GetAudioBufferSizes(std::uint32_t& count, std::uint32_t& total) const;
  void SetMidiToAudioDelay(std::int64_t delay100ns) { m_player.midiToAudioDelay = delay100ns; }
  /// Folds into -36..36 by octaves and hands it to the core under the core section; false
  /// (nothing stored) without a core or when the core refuses.
  bool SetTranspose(std::int32_t semitones);
  /// `bits` with bit 4 the loop switch and bit 5 click mode 1.
  std::uint32_t GetTransportStateBits(std::uint32_t bits) const;
  /// Non-zero when `bits` block the kind of message `status` starts.
  static std::uint32_t IsEventFiltered(std::uint32_t status, std::uint32_t bits);
  /// Starts or stops recording and playing to match `bits`.
  bool SetTransportState(std::uint32_t bits);
  /// Stops and waits until neither playing nor recording; returns at once without threads.
  void StopAndWait();
  /// Turns the notes still sounding in the played-events queue into note-offs there.
  void DrainEventQueue() { m_services->DrainEventQueue(); }
  /// Sends the state in force before `tick` (controllers, programs and the like) at `tick`.
  void SendChaseEvents(std::int32_t tick) { m_services->SendChaseEvents(tick); }
  int Locate(std::int32_t tick);
  /// The song position the core stands at (0 without a core).
  std::int32_t GetPlayPosition() const;
  /// Freezes or releases the clock while playing; 0 when not playing, else 1.
  int Pause(bool on);
  bool IsPaused() const { return m_paused; }

  // ---- Recording glue (CVelmoDocRecording.cpp) ---------------------------------------------
  /// Makes the recorder for the record settings; false on a punch range error or when it
  /// cannot be made. [UI thread]
  bool StartRecorder();
  /// Deletes the recorder and clears the audio-recording flag; 1. [UI thread]
  int StopRecorder();
  bool HasRecorder() const { return m_recorderActive.load(); }
  /// Queues a played event for the recorder (dropped without one) and posts 1255 code 0; 1.
  /// [MIDI input thread]
  int QueueRecordEvent(const tagMPEVENT& event);
  /// Queues a plug-in's asynchronous event at the play position and posts 1255 code 1; false
  /// without a core or for a type that is not a channel, system-exclusive or meta event.
  /// [plug-in thread]
  bool QueueAsyncEvent(const tagMPEVENT& event);
  /// Hands the first queued event to the recorder (or drops it) and frees its data. [UI thread]
  void DrainRecordInput();
  void DrainAsyncEvent();
  /// The active recorder's step position (0 without one), and a new one, located at once
  /// (nothing without a recorder). [UI thread]
  std::int32_t GetStepPosition() const { return m_services->GetStepPosition(); }
  void SetStepPosition(std::int32_t tick) { m_services->SetStepPosition(tick); }
  std::size_t RecordQueueCount() const;
  /// Shows the message of an audio result code (kAudioErrorMessages) and returns 0; 1 for a
  /// code without one.
  int ReportAudioError(std::uint32_t code);

  // ---- Live MIDI output (CVelmoDocMidiOutput.cpp) ------------------------------------------
  /// Queues `event` for sending at once: on the track's own port and channel through the
  /// output filter, or with `echo` on the current track's port and channel through the thru
  /// filter. FlushMidiOutput (run by every input poll) hands the queue to the core. E_FAIL
  /// without a core, else S_OK (also when nothing was sent). Takes the lock shared unless
  /// `echo`. [any thread]
  HRESULT SendEventToPort(Position track, const SongEventData& event, bool echo);
  /// Sends a plug-in's player event at once on song output port `event.dwPortID` and channel
  /// `event.dwCh` through the output filter, and flushes; a port without a device plays on the
  /// audio engine's soft synthesizer as track `event.dwTrackID`. Long data is read, not kept.
  /// E_FAIL without a core, else S_OK (also when nothing was sent). Takes no song lock and
  /// copies nothing but what the immediate queue keeps. [any thread]
  HRESULT SendPlayerEventToPort(const tagMPEVENT& event);
  /// Hands the immediate queue to the core in order; false without a core or a runtime, or
  /// when the core refuses an entry (it and those after it stay queued). [any thread]
  bool FlushMidiOutput();
  /// Collects into `list`, in time order, the controller, parameter, program, pressure and
  /// bend events before `position` of every MIDI track with a usable port, except `excluded`
  /// and, with `honourMute`, muted tracks; system-exclusive events only with `allowSysEx`,
  /// only from the system-exclusive track (song/SysExTrack.h), and with
  /// `masterVolumeOnly` only master volume messages. Each carries its track's port
  /// index and channel and its absolute time. True when anything was collected; false with an
  /// empty list when memory runs out. Takes the lock shared. [any thread]
  bool ChaseCollect(std::int32_t position, std::vector<ChaseEvent>& list,
                    bool masterVolumeOnly, Position excluded, bool honourMute, bool allowSysEx);
  /// Sends the state ChaseCollect finds at `position` (system-exclusive messages other than
  /// master volume only with `sendSysEx`; controller 7 left out with `skipVolume`) and
  /// flushes. False without a core or when nothing was collected. [any thread]
  bool ChaseEvents(std::int32_t position, bool sendSysEx, bool skipVolume, Position excluded,
                   bool honourMute);
  /// Ends every held note on the track's port (a note-on with velocity 0 per note-on held),
  /// empties the held-note table and flushes; nothing for a track without a usable port.
  /// Takes the lock shared. [any thread]
  void SilenceTrack(Position track);
  /// The core's index of a song output port id; false when the port is not present and open.
  /// [any thread]
  bool FindOutputPortIndex(std::int32_t portId, LONG& index) const;
  /// The core's output port index and the channel of the current track, where echoes go;
  /// false when it has no usable port. [any thread]
  bool CurrentTrackOutput(LONG& port, std::uint32_t& channel) const;
  /// The live output: its held notes and system-exclusive chunk size.
  ILiveMidiOutput& MidiOutput() { return m_runtime->Output(); }

  // ---- The running engine's MIDI side (CVelmoDocMidiOutput.cpp) -------------------------------
  /// Wires the document to the engine's live MIDI side (null: none; the document then sends
  /// nothing live) and hands it the current input settings and chunk size; false, and nothing
  /// changed, while a core is attached. The runtime outlives the wiring. [UI thread]
  bool SetRuntime(ISongRuntime* runtime);

  // ---- Host MIDI: the input thread's settings ---------------------------------------------------
  /// Copies the thru, filter, sync and remote-control settings out of the player settings
  /// and publishes them for the input thread and the live output; every change of those
  /// settings, and AttachCore, calls it. [UI thread]
  void PublishInputSettings();
  /// The soft-synthesizer sequencer's live lists: a track's own sends, echoes of input.
  static constexpr std::uint32_t kSoftSynthSend = 4;
  static constexpr std::uint32_t kSoftSynthEcho = 2;
  /// Hands a live event to the audio engine's soft-synthesizer path with `flags` (4: a track's
  /// own send, 2: an echo of input); false without an engine. Safe beside the engine's start
  /// and release. [any thread]
  bool SendToSoftSynth(const tagMPEVENT& event, std::uint32_t flags);
  /// Releases the notes the engine's live lists sound (flags as FlushMidi); false without an
  /// engine. [any thread]
  bool FlushSoftSynth(std::uint32_t flags);
  /// The published input settings, for a short read. [any thread, no lock, no allocation]
  rt::Published<InputSettings>::Reader ReadInputSettings() const {
    return rt::Published<InputSettings>::Reader(m_runtime->InputSettingsPublisher());
  }

  // ---- MIDI input on the interface thread (CVelmoDocMidiInput.cpp) -------------------------
  /// Queues a machine-control record-ready track bitmap with the runtime; false when it is
  /// not queued (out of memory, or no runtime). [MIDI input thread]
  bool QueueRecordReady(std::vector<std::uint8_t> bitmap);
  /// Takes the first queued bitmap (none: nothing) and sets each track's record switch from
  /// it (an empty bitmap clears them all), through SetTrackInfo. Takes the lock exclusive.
  /// [UI thread, window message 1255 code 6]
  void ApplyRecordReadyBitmaps();
  /// The core's index of a song input port id; false when the port is not present and open.
  bool FindInputPortIndex(std::int32_t portId, LONG& index) const;
  /// The song input port id of a core input port index; 0 when the index names none.
  std::uint16_t InputPortId(LONG index) const;

  // ---- Audio engine (CVelmoDocAudioEngine.cpp) --------------------------------------------
  /// Makes the engine through the installed factory (nothing to do when it exists), connects
  /// it to the core, opens the device, sets the block format and the mixer, and streams when
  /// audio is on and not suspended; false on any failure (the engine stays for
  /// ReleaseAudioEngine). [UI thread]
  bool StartAudioEngine();
  /// Stops streaming, disconnects and deletes the engine; 1.
  int ReleaseAudioEngine();
  bool EnableEngine(bool on);
  /// Audio mode bit 0 on, bit 1 suspended. A mode that streams needs the engine and its device
  /// (false and not taken without them); one that keeps audio quiet is always taken.
  bool SetAudioMode(std::uint32_t bits);
  /// The engine's first format word and block size; false without an engine.
  bool GetAudioFormat(std::uint32_t& first, std::uint32_t& blockSize) const;
  /// The engine's audition bit (0x4), 0 without an engine.
  std::uint32_t IsEngineFlagSet() const;
  /// The engine's render load in percent; 0 without an engine.
  std::uint32_t GetEngineLoad() const;
  int IsEngineRecorderReady();
  int IsEngineRecorderIdle();
  /// The engine's last level of an audio track (source 4); 0.0 when it has none.
  float GetTrackMeterValue(Position track, std::uint32_t& source);
  /// The master output into a wave file: the mixer's inputs off while it runs.
  HRESULT StartWaveRecording(const std::filesystem::path& path);
  HRESULT StopWaveRecording();
  /// Hands a change of the audio inputs to the engine; E_FAIL without an engine.
  HRESULT OnAudioInputsChanged(std::uint32_t kind, std::int32_t index) {
    return m_audioEngine ? m_audioEngine->OnAudioInputsChanged(kind, index) : E_FAIL;
  }
  /// E_FAIL without an engine; with `flag` posts 1255 code 5.
  HRESULT PostEngineNotice(bool flag);
  /// The main window's handling of the engine's message 1259 (kind, code).
  void OnAudioDeviceMessage(std::uint32_t kind, std::uint32_t code);
  /// The audition forwarders (0 without an engine).
  int BeginMixdown();
  int AddMixdownClip(std::uint32_t clipId, const std::string& name, std::int64_t start, std::int64_t sourceStart,
                     std::int64_t sourceEnd);
  int RunMixdown(bool run);
  IAudioEngineLink* AudioEngine() const { return m_audioEngine.get(); }
  /// True when an audio track (kind 4) has its record switch set. Takes the lock exclusive.
  bool HasArmedAudioTrack();
  /// The application's live audio port maps (either may be null; they outlive the document),
  /// from which the song's maps are made at once. [UI thread]
  void SetAppAudioPortMaps(const CAudioPortMap* appOutput, const CAudioPortMap* appInput);
  /// A new song map of that direction, a copy of the application's when it has one; false when
  /// memory runs out (the song then has no map of that direction).
  bool CreateAudioOutputPortMap();
  bool CreateAudioInputPortMap();
  /// Merges the application's maps into the song's (each only when both exist), then
  /// broadcasts the audio port message.
  void RefreshAudioPortMaps();
  /// Broadcasts the audio port message {F021C160-59BE-11D5-9162-00E0297591A6} (dwValue 0).
  void BroadcastAudioPortChange();

 private:
  friend class UndoApplier;

  void DrainOne(std::deque<tagMPEVENT>& queue, bool async);
  /// Queues `event` on song output port `portId` and `channel` through `filter`; a port
  /// without a device goes to the soft synthesizer as track handle `trackId` when `softSynth`.
  void QueueLiveEvent(const SongEventData& event, std::int32_t portId, std::uint32_t channel,
                      std::uint32_t filter, DWORD trackId, bool softSynth);
  /// Silences the held notes on the song output port `portId` (see SilenceTrack).
  void SilenceOutputPort(std::int32_t portId);
  void ApplyEngineMonitorLevel();
  void ApplyEngineBlockFormat();
  /// False (with "Audio Device is disabled") when the engine exists, an audio track is armed
  /// and audio is off.
  bool EngineMayRecordAudio();

  bool NotifyWindow(std::uint32_t code, std::intptr_t lParam = 0);
  std::uint16_t MapAppOutputPort(std::uint32_t appPort) const;
  std::uint16_t MapAppInputPort(std::uint32_t appPort) const;

  void Broadcast(const GUID& type, _MPDATA_TYPE kind, std::uint32_t flags, CPosObj src,
                 CPosObj dst = {}, std::int64_t timeFrom = 0, std::uint32_t value = 0);
  /// True when `track` is an audio track of the song (false for one no longer in it).
  bool IsAudioTrackInSong(Position track) const;
  /// Sets the audio refresh request while the song plays.
  void RequestAudioRefresh();
  bool Record(std::int32_t kind, std::initializer_list<UndoWord> words,
              std::unique_ptr<CSongEvent> saved = nullptr);
  bool StepOpen() const { return m_undoDepth > 0; }
  void SendTrackMixStates();
  void AfterTrackListChange();
  Position AddToTrackBin(std::unique_ptr<CTrack> track);
  Position AddToBlockBin(std::unique_ptr<CBlock> block);
  Position AddToEventBin(std::unique_ptr<CSongEvent> event);
  bool ConfirmLinkDeletion(Position track, Position block);
  bool DeleteLinksTo(Position track, Position block, bool skipOwnTrack);
  void ResizeLinksTo(Position track, Position block, std::int32_t length, bool withUndo);
  void RetargetLinks(Position oldTrack, Position oldBlock, Position newTrack, Position newBlock);
  void RetargetLinkTrack(Position oldTrack, Position newTrack);
  void UpdateWaveBlockEnd(Position track, Position block);
  void GrowBlockToEvent(Position track, Position block, Position event);
  /// Undo record 207: the block's end before a change.
  bool RecordBlockEnd(Position track, Position block, std::int32_t oldEnd);
  /// Sets a block's end that follows from another edit (an event past it, a wave's length):
  /// inside an open step with an undo record of the old end, and of the links' old ends when
  /// `withLinks` makes them follow; outside a step without.
  void SetDerivedBlockEnd(Position track, Position block, std::int32_t end, bool withLinks);
  std::string NextBlockName();
  /// Classifies a master-track event for the map message: the message type and edit flag.
  bool MapEventKind(Position track, const SongEventData& e, GUID& message,
                    std::uint32_t& flag) const;
  bool IsMaster(Position track) const { return track && track == m_tracks.GetHeadPosition(); }
  void ShowFlagMessages();
  void RunDeferredRebuilds(bool withMasterRefresh);
  bool ApplyRecords(CUndo& step, bool redo);
  void PublishMaps(std::unique_ptr<SongMaps> maps) { m_maps.Publish(std::move(maps)); }
  std::unique_ptr<SongMaps> CopyMaps() const;
  /// Copies the current maps, lets `build(SongMaps&)` rebuild one of them and publishes the copy,
  /// also after a failed build (it keeps the entries made before the fault); false when the
  /// copy cannot be made or the build fails.
  template <class Build>
  bool RebuildMaps(Build build);

  ISongServices m_noServices;
  ISongServices* m_services;
  CSongLock m_lock;
  std::recursive_mutex m_coreSection;
  std::vector<ISongObserver*> m_observers;
  tagMPMSG m_currentMessage = InitMPMsg();

  PosList<CTrack> m_tracks;
  std::atomic<std::uint32_t> m_transport{0};
  std::atomic<bool> m_audioRecording{false};
  std::atomic<std::int32_t> m_songTick{0};
  std::int32_t m_syncSource = 0;
  bool m_modified = false;
  bool m_changed = false;
  std::uint32_t m_editFlags = 0;
  std::int32_t m_blockNameCounter = 1;

  MapPublisher m_maps;
  TempoSettings m_tempoSettings;
  std::uint32_t m_songTempo = 500000;
  std::uint32_t m_effectiveTempo = 500000;
  std::atomic<std::int32_t> m_tempoChanged{0};
  std::atomic<std::int32_t> m_audioRefresh{0};

  std::vector<std::unique_ptr<CUndo>> m_history;
  std::vector<std::unique_ptr<CUndo>> m_setAside;
  std::int32_t m_undoIndex = -1;
  std::int32_t m_undoDepth = 0;
  bool m_historyTruncated = false;
  PosList<CTrack> m_trackBin;
  PosList<CBlock> m_blockBin;
  PosList<CSongEvent> m_eventBin;

  std::unordered_map<Position, CPosObj> m_blockSelection;
  std::unordered_map<Position, CPosObj> m_eventSelection;
  Position m_currentTrack = nullptr;
  // Read by the MIDI input thread for echoes.
  std::atomic<std::int32_t> m_currentPort{0};
  std::atomic<std::int32_t> m_currentChannel{0};

  std::unique_ptr<CMidiPortMap> m_midiOut;
  std::unique_ptr<CMidiPortMap> m_midiIn;
  std::unique_ptr<CAudioPortMap> m_audioIn;
  std::unique_ptr<CAudioPortMap> m_audioOut;

  rt::Published<TrackIndexMap> m_trackIndexMap;
  std::atomic<std::int32_t> m_masterTranspose{0};
  std::atomic<bool> m_mergedMaster{false};
  DocumentFileState m_fileState;
  bool m_audioStretched = false;  ///< a clip was stretched by a tempo percentage
  const CMidiPortMap* m_appMidiOut = nullptr;
  const CMidiPortMap* m_appMidiIn = nullptr;
  mutable std::mutex m_portIndexLock;  ///< held only to change or read one index entry
  std::map<std::uint16_t, std::int32_t> m_outputIndex;
  std::map<std::int32_t, std::uint16_t> m_inputIndex;
  ICoreMain* m_core = nullptr;
  bool m_hasNotifyWindow = false;
  bool m_threadsRunning = false;
  PlayerSettings m_player;
  std::uint32_t m_savedTransportBits = 0;
  bool m_paused = false;
  LONG m_pausedTempo = 0;
  std::atomic<bool> m_recorderActive{false};
  mutable std::mutex m_recordQueueLock;  ///< held only to move one record in or out
  std::deque<tagMPEVENT> m_recordQueue;
  std::deque<tagMPEVENT> m_asyncQueue;
  com::ComPtr<IDeviceDatabase> m_databaseManager;
  /// The engine's live MIDI side; changed only while no core is attached.
  ISongRuntime* m_runtime = &NoSongRuntime();
  const CAudioPortMap* m_appAudioOut = nullptr;
  const CAudioPortMap* m_appAudioIn = nullptr;
  /// The engine that live events from any thread reach; changed only under the lock, which a
  /// sender holds while it hands one event over.
  mutable std::mutex m_liveEngineLock;
  IAudioEngineLink* m_liveEngine = nullptr;
  void SetLiveAudioEngine(IAudioEngineLink* engine);
  std::unique_ptr<IAudioEngineLink> m_audioEngine;
  PluginManagerPtr m_pluginManager;  ///< last: made once the rest of the document exists
};

} // namespace song
