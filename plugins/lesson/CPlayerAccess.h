#pragma once
// CPlayerAccess: the lesson's questions to the song (part tracks, the song's guide-track and
// lyric marks, the notes of a part), the transport, and the system-exclusive messages that
// switch the connected keyboard's local control and guide lamps. It wraps interfaces the
// document holds (no references of its own) and owns the four expected-note buffers.
//
// Song reads run under a shared song lock and only on the UI thread. The transport reads
// and the keyboard output are called from the player's threads too; they allocate nothing
// (system-exclusive data comes from a stack buffer, which the player copies).

#include "player/PlayerContract.h"

#include <vector>

namespace lesson {

/// The notes of one part: for every sounding note-on, that note-on and then a note-off at
/// its end, in the song's order. Empty: the buffer is free.
struct NoteBuffer {
  std::vector<tagMPEVENT> events;
};

/// The loop record of MPPARAM_LOOP.
struct LoopRange {
  LONGLONG start;
  LONGLONG end;
  DWORD timeFormat;
};

/// The number of expected-note buffers.
inline constexpr int kNoteBufferCount = 4;

class CPlayerAccess {
public:
  CPlayerAccess() = default;
  virtual ~CPlayerAccess();
  CPlayerAccess(const CPlayerAccess&) = delete;
  CPlayerAccess& operator=(const CPlayerAccess&) = delete;

  // Each setter keeps the pointer (no reference); FALSE for null, keeping the old one.
  BOOL SetParameters(IMPParameters* parameters);
  BOOL SetTimeConvert(IMPTimeConvert* timeConvert);
  BOOL SetSong(IMPSongData* song);
  BOOL SetOutput(IMPAsyncOutput* output);

  // ---- Tracks and parts [UI thread] -----------------------------------------------------
  /// The first part track (part number 1..16) on `channel`; FALSE (record zeroed) for -1,
  /// none or a failed walk.
  BOOL FindTrackByChannel(int channel, _MPTRACKINFO* info);
  /// The track with identifier `trackId`; FALSE for 0 or none.
  BOOL FindTrackById(DWORD trackId, _MPTRACKINFO* info);
  /// The first track whose part number is 0 (the master track).
  BOOL FindMasterTrack(_MPTRACKINFO* info);
  /// The identifier of the first track with `partNumber`; 0 when none.
  DWORD TrackIdOfPart(DWORD partNumber);
  /// FALSE when an unmuted track (flag bit 1 clear) plays on `channel`; TRUE otherwise and
  /// for -1.
  BOOL IsChannelUnused(int channel);
  /// Note-ons of the track with `partNumber`; -1 without song or track, 0 when the lock fails.
  int CountNoteOns(DWORD partNumber);
  /// Records of the tracks numbered firstPartNumber..+15 at their index, the name replaced by
  /// a flag (1: named); TRUE only when all sixteen were found.
  BOOL ReadPartTracks(_MPTRACKINFO records[16], DWORD firstPartNumber);
  /// The channel of the first track with flag bit 0; -1 when none.
  int FirstFlaggedTrackChannel();
  /// Ticks per quarter note; 0 when the player does not answer. [any thread]
  DWORD GetResolution();

  // ---- The song's marks (meta events of the master track) [UI thread] ------------------
  /// The guide-track mark's right- and left-hand channels (1-based as stored).
  BOOL ReadGuideTrackChannels(int* right, int* left);
  /// The channel number of the first "$Lyrc:" cue point; FALSE when it has no digits.
  BOOL ReadLyricChannel(int* channel);

  // ---- Expected notes [UI thread] ---------------------------------------------------------
  /// Fills the first free buffer with the notes of the track with `partNumber`; FALSE when no
  /// buffer is free, the lock fails, or the track has no sounding note-on.
  BOOL LoadNotes(DWORD partNumber, NoteBuffer** buffer);
  /// Frees the buffer's records; FALSE for null.
  BOOL ReleaseNotes(NoteBuffer* buffer);

  // ---- Transport [any thread] -------------------------------------------------------------
  BOOL GetPosition(LONGLONG* time);
  BOOL LocateToStart();
  BOOL Locate(const LONGLONG* time, DWORD format);
  BOOL GetLoop(LoopRange* loop);
  /// Sets the playing bit unless it is set.
  BOOL Play();
  /// Clears the playing and recording bits unless both are clear.
  BOOL Stop();
  BOOL ReadTransport(DWORD* state);

  // ---- Keyboard output [any thread] -------------------------------------------------------
  /// A copy of a note-on or note-off to `port` (track 0, time 0); other types are ignored.
  HRESULT SendNoteEvent(DWORD port, const tagMPEVENT* event);
  /// A system-exclusive message (`bytes` with its leading F0) to `port` on `channel`.
  HRESULT SendSysEx(DWORD port, DWORD channel, const BYTE* bytes, DWORD length);
  void SetLocalControl(DWORD port, bool on);
  /// Sixteen selections, one per channel, on for the low byte of `channel` only.
  void SelectGuideChannel(DWORD port, int channel);
  void SetGuideLamps(DWORD port, bool on);
  void KeyLampOn(DWORD port, int note);
  void KeyLampOff(DWORD port, int note);

private:
  /// Walks the master track's meta events until `visit` answers true (done).
  template <class Visit>
  BOOL WalkMasterMeta(Visit&& visit);

  IMPParameters* m_parameters = nullptr;
  IMPTimeConvert* m_timeConvert = nullptr;
  IMPSongData* m_song = nullptr;
  IMPAsyncOutput* m_output = nullptr;
  NoteBuffer m_buffers[kNoteBufferCount];
};

} // namespace lesson
