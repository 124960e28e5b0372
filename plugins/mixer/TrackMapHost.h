#pragma once
// TrackMapHost: what the track map needs of its document to read and change the song. The
// document implements it over its player connection; every call comes with the document
// lock held, on the UI thread.
#include "player/PlayerContract.h"

#include <functional>
#include <string>
#include <vector>

namespace mixer {

/// What the map pushes into a unit of the mixing engine.
enum class EngineSetting { Mute, Solo, Volume, Monitor };

/// What a unit of the mixing engine holds: its mute and solo (0 or 1) and its fader (0-127).
struct EngineValues {
  int mute = 0;
  int solo = 0;
  int volume = 0;
};

class TrackMapHost {
 public:
  /// Song tracks in list order, read with the name (mask 0x1000001F); false at the end or on
  /// failure. The caller owns the name and the extension reference of `info`.
  virtual bool FirstTrack(DWORD& track, _MPTRACKINFO& info, DWORD* cursor) = 0;
  virtual bool NextTrack(DWORD& track, _MPTRACKINFO& info, DWORD* cursor) = 0;
  /// One track, read the same way.
  virtual bool ReadTrack(DWORD track, _MPTRACKINFO& info) = 0;
  /// Sets the track's flag bit `bit` (0 solo, 1 mute) to `on`; true without a write when it
  /// already has that value.
  virtual bool SetTrackFlag(DWORD track, int bit, bool on) = 0;
  /// The track's record-arm parameter.
  virtual bool GetRecordArm(DWORD track, DWORD& value) = 0;
  /// Sets the record-arm parameter, or queues it for a retry when the host refuses it now.
  virtual bool SetRecordArm(DWORD track, DWORD value) = 0;
  /// Sends a control change 7 with `value` on `port` and `channel`.
  virtual void SendChannelVolume(DWORD port, DWORD channel, BYTE value) = 0;
  /// Renames the track; `changed` tells whether its name was different. False on failure.
  virtual bool RenameTrack(DWORD track, const std::string& name, bool& changed) = 0;
  /// Inserts an audio track on `port` with `channelWord`, placed by the host.
  virtual bool InsertAudioTrack(DWORD port, DWORD channelWord) = 0;
  /// Asks the mixer window to update the map from the track.
  virtual void RequestTrackRefresh(DWORD track) = 0;
  /// Every event of every block of `track` with its block's start (music time).
  virtual void ForEachTrackEvent(DWORD track, const std::function<void(LONGLONG, const tagMPEVENT&)>& visit) = 0;
  /// The music time of measure 1 and the length of the first measure.
  virtual bool FirstMeasure(LONGLONG& start, LONGLONG& length) = 0;
  /// Inserts `events` (music times) into the track's first block, moved to start at 0 with its
  /// events kept in place; an event the block holds already at that time is not inserted
  /// again. `create` makes a block for a track without one. False when a step failed.
  virtual bool WriteTrackEvents(DWORD track, const std::vector<const tagMPEVENT*>& events, bool create) = 0;
  /// Copies every block of `from` with its events into `to`, in song order, then deletes the
  /// blocks of `from` (its name stays). False when a step failed.
  virtual bool MoveTrackBlocks(DWORD from, DWORD to) = 0;
  /// Deletes the track's bank select, program change and patch events.
  virtual bool DeleteVoiceEvents(DWORD track) = 0;
  /// The volume the song itself last sent on `port` and `channel`; -1 when not known.
  virtual int SongChannelVolume(DWORD port, DWORD channel) = 0;

  // ---- The mixing engine
  /// Sets `setting` (volume 0-127, the others 0 or 1) of engine audio channel `channel`; the
  /// channel linked with it follows. Nothing for a channel the engine does not have.
  virtual void SetEngineChannel(int channel, EngineSetting setting, int value) = 0;
  /// Sets the mute or volume of the engine's master bus.
  virtual void SetMasterBus(EngineSetting setting, int value) = 0;
  /// Meter segments (0-32) since the last reading of engine channel `channel` (left) and of
  /// the channel linked with it (right; the channel's own without one); false when the
  /// engine has no such channel. [allocates nothing]
  virtual bool ReadChannelPeaks(int channel, int& left, int& right) = 0;
  /// The same of the master bus's two sides. [allocates nothing]
  virtual bool ReadMasterPeaks(int& left, int& right) = 0;
  /// The values of engine audio channel `channel`'s unit, or of the master bus for -1; false
  /// when the engine has no such unit. [allocates nothing]
  virtual bool ReadEngineValues(int channel, EngineValues& values) = 0;
  /// Whether the host's soft synthesizer serves `port`, as the port list last read it.
  /// [allocates nothing]
  virtual bool ServedBySoftSynth(DWORD port) = 0;
  /// Sends the master volume message with the effective master volume on `port`.
  virtual void SendMasterVolume(DWORD port) = 0;

 protected:
  ~TrackMapHost() = default;
};

}  // namespace mixer
