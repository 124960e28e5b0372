#pragma once
// What the song document calls of its neighbours: the transport and device core, the host MIDI
// output, the audio engine and recorder, and the shell's message boxes and main window. The
// document works without them (every default does nothing and answers "OK"); the program
// attaches the real ones, tests attach fakes that record the calls.

#include "player/PlayerContract.h"
#include "platform/com/Unknown.h"
#include "song/PlayerSettings.h"
#include "song/PosList.h"

#include <cstdint>
#include <vector>

namespace song {

/// String ids of the song's messages.
enum SongStringId : std::uint32_t {
  kStrLinkBlocksMayBeDeleted = 3011,  ///< "Some Link Blocks may be deleted.\nOK?"
  kStrUnableToEditEvents = 3031,      ///< "Unable to edit some events"
  kStrUnableToEditLink = 3032,        ///< "Unable to edit Link Block"
  kStrBusy = 3033,                    ///< "Unable to execute during record or playback."
  kStrUnableToEdit = 3035,            ///< "Unable to edit"
  kStrFailedToUndo = 4007,            ///< "Failed to undo"
  kStrFailedToRedo = 4008,            ///< "Failed to redo"
  kStrOutOfMemory = 0xF023,           ///< the class library's out-of-memory message
};

/// Message box answers and types, as the shell's message boxes use them.
enum MessageBoxCode : int { kIdOk = 1, kIdYes = 6, kIdNo = 7 };
enum MessageBoxType : std::uint32_t {
  kMbOk = 0x0,
  kMbYesNo = 0x4,
  kMbIconWarning = 0x30,
};

/// Per-track play state and transposition handed to the device core (128: no transposition).
struct TrackMixState {
  std::int32_t playState = 0;
  std::int32_t transpose = 128;
};

class ISongServices {
 public:
  virtual ~ISongServices() = default;

  /// Shows string `stringId` in a message box of `type` on a thread of its own and returns the
  /// answer. [UI thread]
  virtual int ShowMessage(std::uint32_t stringId, std::uint32_t type) { return kIdOk; }
  /// Posts a state message to the main window; false when there is none. [any thread]
  virtual bool PostNotify(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return false;
  }
  /// Hands the per-track mix states, in track order, to the device core and audio engine.
  virtual void SendTrackMixStates(const std::vector<TrackMixState>& states) {}
  /// Sends the controller and program state at the current position for one track (null: all
  /// tracks).
  virtual void ChaseEvents(Position track) {}
  /// Tells the recorder and audio engine that a track position was replaced (new: null when
  /// the track is gone).
  virtual void NotifyTrackReplaced(Position oldTrack, Position newTrack) {}
  /// Tells the recorder and audio engine that a block moved (new block null when removed).
  virtual void NotifyBlockMoved(Position oldTrack, Position oldBlock, Position newTrack,
                                Position newBlock) {}
  /// Tells the active recorder about a new current track.
  virtual void NotifyRecorderTrack(Position track) {}
  /// Copies or loads the audio data behind the wave events of a block or event.
  virtual void CopyAudioEventData(Position track, Position block) {}
  virtual void LoadAudioEventData(Position track, Position block, Position event) {}
  /// Sets the device core's tempo (microseconds per quarter).
  virtual void SetCoreTempo(std::uint32_t tempo) {}
  /// Recomputes the transport's automatic stop position.
  virtual void UpdateAutoStopTick() {}
  /// Keeps playback going past the song end until the next stop.
  virtual void DisableAutoStop() {}

  // ---- What the plug-in host calls for the plug-ins of this song ----------------------------
  /// Plays a player event that a plug-in sends at once on the song's output port
  /// `event.dwPortID`; the event is already transposed and stays the caller's. [any thread]
  virtual void SendEventToPort(const tagMPEVENT& event) {}
  /// Hands a player event that a plug-in records to the song's recorder; false when refused.
  /// The event stays the caller's. [UI thread]
  virtual bool RecordPluginEvent(const tagMPEVENT& event) { return false; }
  /// Has the song's audio engine make the per-plug-in connection object for a plug-in that
  /// offers the proxy capability; returned with a reference, or null. [UI thread]
  virtual IUnknown* CreateProxyClient(IUnknown* player, IUnknown* capability) { return nullptr; }
  /// Hands a connection object made by CreateProxyClient back to the audio engine.
  virtual void ReleaseProxyClient(IUnknown* proxy) {}
  // ---- The transport and the shell, for the document's player settings ---------------------
  /// The application's player settings (ports as the application's port ids), or null.
  virtual const PlayerSettings* AppPlayerSettings() { return nullptr; }
  /// Starts or stops the song's transport and MIDI input threads. [UI thread]
  virtual void StartTransportThreads() {}
  virtual void StopTransportThreads() {}
  /// Signals transport event `event` (1 stop, 3 locate, 4 play, 7 time-code play, 8 resume).
  virtual void SignalTransportEvent(std::uint32_t event) {}
  /// Takes back transport event `event` while the transport thread has not taken it yet.
  virtual void CancelTransportEvent(std::uint32_t event) {}
  /// Sets the positions the transport's locate (3) and resume (8) events use.
  virtual void SetLocatePosition(std::int32_t tick) {}
  virtual void SetResumePosition(std::int32_t tick) {}
  /// Sets the transport command (0-11; 12 none) that the interface command event (11) runs.
  virtual void SetCommandIndex(std::int32_t index) {}
  /// The player's drain of its sounding notes into note-offs, and its chase at `tick` through
  /// the transport's output (at once while stopped).
  virtual void DrainEventQueue() {}
  virtual void SendChaseEvents(std::int32_t tick) {}
  /// Locates a stopped transport at once.
  virtual int LocateTo(std::int32_t tick, std::uint32_t flag) { return 1; }
  /// Creates the recorder for a record mode (0 realtime, 1 step) and type (0 overdubbing,
  /// 1 replace, 2 punch in/out); false when it cannot be made.
  virtual bool CreateRecorder(std::uint32_t mode, std::uint32_t type) { return true; }
  /// Ends and deletes the recorder.
  virtual void DeleteRecorder() {}
  /// Hands one drained event to the recorder's input or asynchronous-input operation.
  virtual void RecorderInput(const tagMPEVENT& event) {}
  virtual void RecorderAsyncInput(const tagMPEVENT& event) {}
  /// The recorder's step position in ticks (0 without a recorder or outside step recording).
  virtual std::int32_t GetStepPosition() { return 0; }
  /// Moves the recorder's step position to `tick` and locates there; nothing without a
  /// recorder.
  virtual void SetStepPosition(std::int32_t tick) {}
  /// The song's audio sample rate (Hz) and block size (frames).
  virtual void GetAudioFormat(std::uint32_t& sampleRate, std::uint32_t& blockSize) {
    sampleRate = 44100;
    blockSize = 512;
  }
  /// The site handed to the device database manager's Initialize (the plug-in manager's
  /// IUnknown); null when there is none. No reference is passed.
  virtual IUnknown* DatabaseSite() { return nullptr; }
};

} // namespace song
