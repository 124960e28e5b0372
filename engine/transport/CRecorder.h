#pragma once
// The MIDI recorders: while the song records, one of them turns the events played into the
// song (or sent by plug-ins for recording) into song events in new blocks. Realtime recorders
// place each event at the tick it was played at; step recorders place chords at a step
// position that advances after each chord. Overdubbing adds to the tracks, Replace silences
// their old blocks while recording and erases what the take covers at the end, Punch In/Out
// records only between the punch points and erases that range first. The whole recording is
// one undo step "Record". [UI thread]

#include "player/PlayerContract.h"
#include "song/PosList.h"
#include "song/SongEventData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace song {
class CVelmoDoc;
}

namespace transport {

/// Step-recording values of the note palette: gate and step in ticks, velocities.
struct NotePalette {
  std::int32_t gate = 960;
  std::int32_t step = 960;
  std::uint8_t velocity = 100;
  std::uint8_t release = 64;
};

class CRecorder {
 public:
  /// The recorder for record mode (0 realtime, 1 step) and type (0 overdubbing, 1 replace,
  /// 2 punch in/out); null for other values.
  static std::unique_ptr<CRecorder> Create(song::CVelmoDoc& doc, std::uint32_t mode,
                                           std::uint32_t type);
  /// Takes the current track as target when it is an armed MIDI track, collects the armed
  /// MIDI tracks and opens the undo step.
  explicit CRecorder(song::CVelmoDoc& doc);
  /// Closes the undo step when it was opened.
  virtual ~CRecorder();
  CRecorder(const CRecorder&) = delete;
  CRecorder& operator=(const CRecorder&) = delete;

  virtual void SetStepPosition(std::int32_t tick) {}
  virtual std::int32_t GetStepPosition() const { return 0; }
  /// The current track changed: an armed MIDI track becomes the target, the old target
  /// joins the takes.
  virtual void OnCurrentTrackChanged(song::Position track);
  /// Records an event played on the keyboard into the target track; false when dropped.
  virtual bool RecordEvent(const tagMPEVENT& event);
  /// Records a plug-in's event into its track or the armed track of its port and channel.
  virtual bool RecordEventMulti(const tagMPEVENT& event);

  /// Entries on `oldTrack` move to `newTrack` (null: they are removed).
  void ReplaceTrack(song::Position oldTrack, song::Position newTrack);
  /// Entries on the old block move to the new track and block (null block: removed).
  void MoveTrackPosition(song::Position oldTrack, song::Position oldBlock, song::Position newTrack,
                         song::Position newBlock);

  /// The note palette the step recorders read after each chord (defaults without one).
  void SetNotePalette(const NotePalette& palette) { m_palette = palette; }
  void SetUsePlayedVelocity(bool on) { m_usePlayedVelocity = on; }

 protected:
  struct Take {
    song::Position track = nullptr;
    song::Position block = nullptr;
    std::int32_t port = 0;
    std::int32_t channel = 0;  ///< above 15: any channel
    bool armed = false;        ///< carries a record switch (armed list, not the take list)
  };
  struct OpenNote {
    tagMPEVENT event;
    Take* take;
    std::int32_t fallbackEnd;
    bool held = true;
    std::uint8_t release = 64;
  };

  /// The entry for an event: the target, or the armed entry it belongs to; null: none.
  Take* TargetFor(const tagMPEVENT& event, bool multi);
  /// Makes sure the entry has a block for `tick`; false when it cannot be made.
  bool EnsureBlock(Take& take, std::int32_t tick);
  bool WriteEvent(Take& take, const song::SongEventData& data);
  bool RecordRealtime(Take& take, const tagMPEVENT& event);
  bool RecordStep(Take& take, const tagMPEVENT& event);
  /// Every entry with a block or a track: target, takes, armed.
  template <class F>
  void ForEachEntry(F f);
  void MuteOldBlocks();
  void EraseReplacedRanges();
  void ClearBlockParameters();
  static bool IsArmedMidiTrack(const song::CVelmoDoc& doc, song::Position track);

  song::CVelmoDoc& m_doc;
  bool m_undoOpen = false;
  std::int32_t m_loopStart = 0;
  std::int32_t m_loopEnd = 0;
  Take m_target;
  std::vector<Take> m_takes;
  std::vector<Take> m_armed;
  std::vector<OpenNote> m_open;
  // Step recording.
  std::int32_t m_step = 0;
  NotePalette m_palette;
  bool m_usePlayedVelocity = false;
  std::int32_t m_heldKeys = 0;
  // Punch In/Out.
  std::int32_t m_punchIn = 0;
  std::int32_t m_punchOut = 0;
};

class CRealtimeOverdubRecorder : public CRecorder {
 public:
  using CRecorder::CRecorder;
};

class CRealtimeReplaceRecorder : public CRealtimeOverdubRecorder {
 public:
  explicit CRealtimeReplaceRecorder(song::CVelmoDoc& doc);
  ~CRealtimeReplaceRecorder() override;
  void OnCurrentTrackChanged(song::Position track) override;
};

class CRealtimePunchRecorder : public CRealtimeOverdubRecorder {
 public:
  explicit CRealtimePunchRecorder(song::CVelmoDoc& doc);
  void OnCurrentTrackChanged(song::Position track) override;
  bool RecordEvent(const tagMPEVENT& event) override;
  bool RecordEventMulti(const tagMPEVENT& event) override;

 private:
  /// False for events outside the punch range; a late note-off moves to punch out - 1.
  bool PunchFilter(tagMPEVENT& event) const;
};

class CStepOverdubRecorder : public CRecorder {
 public:
  explicit CStepOverdubRecorder(song::CVelmoDoc& doc);
  void SetStepPosition(std::int32_t tick) override { m_step = tick; }
  std::int32_t GetStepPosition() const override { return m_step; }
  bool RecordEvent(const tagMPEVENT& event) override;
  bool RecordEventMulti(const tagMPEVENT& event) override;
};

class CStepReplaceRecorder : public CStepOverdubRecorder {
 public:
  explicit CStepReplaceRecorder(song::CVelmoDoc& doc);
  ~CStepReplaceRecorder() override;
  void OnCurrentTrackChanged(song::Position track) override;
};

class CStepPunchRecorder : public CStepOverdubRecorder {
 public:
  explicit CStepPunchRecorder(song::CVelmoDoc& doc);
  void OnCurrentTrackChanged(song::Position track) override;
  bool RecordEvent(const tagMPEVENT& event) override;
  bool RecordEventMulti(const tagMPEVENT& event) override;

 private:
  void KeepStepInPunchRange();
};

} // namespace transport
