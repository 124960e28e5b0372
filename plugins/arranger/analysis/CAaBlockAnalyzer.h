#pragma once
// CAaBlockAnalyzer: reads the selected melody blocks through the editor, quantises the notes to
// a thirty-second grid, cuts the melody into a gap-free row of note and rest boxes, splits the
// boxes at bar lines and fills the score; it also reads the master block's key signatures and
// tempo changes for the key and scene analysis.

#include "plugins/arranger/analysis/CAaScore.h"
#include "plugins/arranger/analysis/KeyScene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace arranger {

class CEditor;

/// One melody note taken from the song.
class CAaEvent : public CObject {
 public:
  CAaEvent(std::uint32_t measure_, std::uint32_t beat_, std::uint32_t tick_, std::int64_t time_,
           int pitch_, std::int64_t length_)
      : measure(measure_), beat(beat_), tick(tick_), time(time_), pitch(pitch_), length(length_) {}
  std::uint32_t measure, beat, tick;
  std::int64_t time;
  int pitch;
  std::int64_t length;
};

/// A stretch [start, end) of the melody timeline: a note (its event) or a rest.
class CAaEventBox : public CObject {
 public:
  CAaEventBox(std::int64_t start_, std::int64_t end_, const CAaEvent* event_)
      : start(start_), end(end_), event(event_) {}
  CAaEventBox(std::int64_t start_, std::int64_t end_) : start(start_), end(end_), restMark(1) {}
  bool IsRest() const { return restMark != 0; }
  std::int64_t start, end;
  const CAaEvent* event = nullptr; ///< not owned; none for a rest
  int restMark = 0;
};

class CAaBlockAnalyzer : public CObject {
 public:
  static constexpr std::int64_t kGrid = 120; ///< a thirty-second note at 960 per quarter

  explicit CAaBlockAnalyzer(CEditor* editor = nullptr);

  CAaScore* GetScorePtr() { return m_score.get(); }
  CEditor* GetEditorPtr() const { return m_editor; }
  void SetEditorPtr(CEditor* editor) { m_editor = editor; }
  std::vector<std::unique_ptr<CAaEvent>>& GetEventPtrList() { return m_events; }
  const std::vector<std::unique_ptr<CAaEventBox>>& GetEventBoxList() const { return m_boxes; }
  std::vector<std::unique_ptr<CAaTempo>>& GetTempoPtrList() { return m_tempos; }

  /// Reads the notes of one block (held shared by the caller or by this call). `first` appends
  /// in the host's order; later blocks are merged by time. [UI thread]
  bool ReadBlock(DWORD trackId, DWORD blockId, bool first);
  /// Adds one note as a block read would (time in editor ticks); used by the reader and tests.
  void AddNote(std::int64_t time, int pitch, std::int64_t length, bool inHostOrder);

  /// Measure of the first event; 1 without events.
  std::uint32_t GetStartMeasure() const;
  /// Measure of the last event's start; 1 without events.
  std::uint32_t GetEndMeasure() const;
  /// Measure holding the last event's end (an end on a bar line counts to the measure before).
  std::uint32_t GetEndMeasure1() const;

  /// Quantises, boxes and fills a new score from the events.
  void MakeScore();
  /// Replaces the score by an empty one of 960 ticks per quarter.
  void InitScore();
  void RemoveAllEventObj() { m_events.clear(); }
  void RemoveAllEventBoxObj() { m_boxes.clear(); }

  // Small queries of the exported interface, on events in time order.
  /// 2 to the power `exponent` (a meter denominator given as an exponent).
  static std::uint32_t GetDenominator(std::uint32_t exponent) { return exponent < 32 ? 1u << exponent : 0; }
  static std::int64_t GetEventStartTime(const CAaEvent& e) { return e.time; }
  static std::int64_t GetEventEndTime(const CAaEvent& e) { return e.time + e.length; }
  /// True when b starts before a ends.
  static bool CheckEventOnEvent(const CAaEvent& a, const CAaEvent& b) { return b.time < GetEventEndTime(a); }
  static bool CheckSameStartEvent(const CAaEvent& a, const CAaEvent& b) { return a.time == b.time; }
  /// True when a ends before b starts.
  static bool CheckRestExist(const CAaEvent& a, const CAaEvent& b) { return GetEventEndTime(a) < b.time; }
  static bool CheckSameEvent(const CAaEventBox& a, const CAaEventBox& b) { return a.event == b.event; }
  /// The position of the first event that ends after t (the last position when none does).
  std::size_t GetStartPosition(std::int64_t t) const;
  /// From `position`, the first event that starts at or after t (the last when none does).
  std::size_t GetEndPosition(std::size_t position, std::int64_t t) const;
  /// Ticks of the event inside [a, b).
  static std::int64_t GetEvtLengthInArea(const CAaEvent& e, std::int64_t a, std::int64_t b);
  /// True when the box crosses a bar line (an end exactly on the next bar line does not).
  bool CheckOverMeas(const CAaEventBox& box);

  /// Key areas of the master block's key signatures, in time order.
  std::vector<std::unique_ptr<CAaKeyArea>> ReadKeySignatures();
  /// Trims key areas to the measure range [first, last].
  static void TrimKeyAreas(std::vector<std::unique_ptr<CAaKeyArea>>& areas, std::uint32_t first,
                           std::uint32_t last);
  /// Refills the tempo list from the master block's tempo events over the score's range.
  void ReadTempoList();
  /// Keeps the tempo entries in force over the score's range (from `all`, in time order).
  void SetTempoList(std::vector<std::unique_ptr<CAaTempo>> all);

  /// Tonic pitch class of a key signature (accidental count, sharps or flats, minor).
  static int KeyTonic(int count, bool flats, bool minor);

 private:
  void QuantizeAttackTime();
  void QuantizeGateTime();
  void SetEvtBoxList();
  void SetMeterData(std::uint32_t first, std::uint32_t last);
  void SetEvtToScore();
  void AddBoxToScore(const CAaEventBox& box);
  std::unique_ptr<CAaNote> MakeNewNote(const CAaEventBox& box, std::int64_t start, std::int64_t end);
  std::int64_t MeasureLengthAt(std::int64_t tick);
  std::int64_t GetMeasEndTime(std::int64_t tick);
  std::uint32_t MeasureOf(std::int64_t tick);
  /// Calls `visit(event)` for each event of the master block carrying data; frees the data.
  template <class Visit> void WalkMasterMeta(Visit visit);

  CEditor* m_editor;
  std::unique_ptr<CAaScore> m_score;
  std::vector<std::unique_ptr<CAaEvent>> m_events;
  std::vector<std::unique_ptr<CAaEventBox>> m_boxes;
  std::vector<std::unique_ptr<CAaTempo>> m_tempos;
};

} // namespace arranger
