/*
 * Answers where measures and beats lie in ticks and cuts ranges of notes out of the score. Lengths
 * and starts come mainly from each measure's first note, found through a table of list positions,
 * so SetMeasureRange has to run before SetMeasurePosition, and both before the queries.
 * GetNotesInRange builds on these queries and trims copies, leaving the score's own notes as they
 * are.
 */
#include "plugins/arranger/analysis/CAaScore.h"

namespace arranger {

void CAaScore::SetMeasureRange(std::uint32_t first, std::uint32_t last) {
  m_firstMeasure = first;
  m_lastMeasure = last;
  // Every slot is reset, so positions stored earlier are lost; a range with last below first gives
  // an empty table.
  m_measureTable.assign(last >= first ? last - first + 1 : 0, kNoPosition);
}

void CAaScore::SetMeasurePosition(std::uint32_t measure, int position) {
  // The lower bound is tested first because the unsigned subtraction would wrap for a measure
  // before the range.
  if (measure >= m_firstMeasure && measure - m_firstMeasure < m_measureTable.size())
    m_measureTable[measure - m_firstMeasure] = position;
}

int CAaScore::GetMeasurePosition(std::uint32_t measure) const {
  if (measure < m_firstMeasure || measure - m_firstMeasure >= m_measureTable.size())
    return kNoPosition;
  return m_measureTable[measure - m_firstMeasure];
}

const CAaMeter* CAaScore::GetMeterAt(std::uint32_t measure) const {
  if (m_meters.empty()) return nullptr;
  const CAaMeter* found = m_meters.front().get();
  for (const auto& meter : m_meters) {
    // Stopping at the first later entry needs the meters to be added in ascending measure order.
    if (meter->measure > measure) break;
    found = meter.get();
  }
  return found;
}

CAaFrac CAaScore::MeterAt(std::uint32_t measure) const {
  const CAaMeter* meter = GetMeterAt(measure);
  return meter ? meter->meter : CAaFrac(4, 4);
}

std::int64_t CAaScore::GetMeasureLength(std::uint32_t measure) const {
  const CAaFrac meter = MeterAt(measure);
  // A one-measure score takes its length from the meter alone: 6/8 at 480 ticks per quarter gives
  // 1920 / 8 * 6 = 1440.
  if (m_measureTable.size() == 1) {
    if (meter.GetDenominator() == 0) return 0;
    return std::int64_t{4} * m_ticksPerQuarter / meter.GetDenominator() * meter.GetNumerator();
  }
  const int position = GetMeasurePosition(measure);
  if (position == kNoPosition) return 0;
  const CAaNote& first = *m_notes[static_cast<std::size_t>(position)];
  if (first.duration.GetNumerator() == 0) return 0;
  // Scales the first note up to the whole measure: 480 ticks lasting 1/4 of it give 480 * 4 / 1 =
  // 1920.
  return first.LengthTicks() * first.duration.GetDenominator() / first.duration.GetNumerator();
}

std::int64_t CAaScore::GetBeatOffset(std::uint32_t measure, std::uint32_t beat) const {
  if (beat <= 1) return 0;
  const std::uint32_t numerator = MeterAt(measure).GetNumerator();
  if (numerator == 0) return 0;
  // Beats count from 1, so beat 3 of a 1920-tick 4/4 measure lies at 1920 * 2 / 4 = 960.
  return GetMeasureLength(measure) * (beat - 1) / numerator;
}

std::int64_t CAaScore::GetMeasureStart(std::uint32_t measure) const {
  const int position = GetMeasurePosition(measure);
  if (position == kNoPosition) return 0;
  const CAaNote& first = *m_notes[static_cast<std::size_t>(position)];
  if (first.beat == 1 && first.tick == 0) return first.m_startTick;
  // The last measure has no successor to measure back from, so its start is found by taking the
  // first note's own beat and tick off its start tick.
  if (measure == m_lastMeasure)
    return first.m_startTick - first.tick - GetBeatOffset(measure, first.beat);
  const int next = GetMeasurePosition(measure + 1);
  if (next == kNoPosition) return 0;
  // Counts back from the next measure's first note, which relies on that note starting at its bar
  // line.
  return m_notes[static_cast<std::size_t>(next)]->m_startTick - GetMeasureLength(measure);
}

// The note values stay empty because a later cut changes the length; NoteBoxes recomputes them
// before reading them.
std::unique_ptr<CAaNote> CopyNoteWithoutValues(const CAaNote& note) {
  auto copy = std::make_unique<CAaNote>(note.measure, note.beat, note.tick,
                                        note.duration.GetNumerator(),
                                        note.duration.GetDenominator(), note.m_startTick,
                                        note.m_endTick, note.m_ticksPerQuarter);
  copy->SetPitch(note.GetPitch());
  copy->tieMark = note.tieMark;
  return copy;
}

namespace {

/// The part of a note from `fromTick` to `toTick` as a reduced fraction of its measure.
CAaFrac PartOfMeasure(const CAaNote& note, std::int64_t fromTick, std::int64_t toTick) {
  const std::int64_t ticks = note.LengthTicks();
  if (ticks <= 0 || toTick <= fromTick) return CAaFrac(0, 1);
  // Half of a 480-tick note lasting 1/4 of the measure gives 240 * 1 / (4 * 480), reduced to 1/8.
  return Reduced(static_cast<std::uint32_t>((toTick - fromTick) * note.duration.GetNumerator()),
                 static_cast<std::uint32_t>(note.duration.GetDenominator() * ticks));
}

} // namespace

NoteList CAaScore::GetNotesInRange(std::uint32_t m1, std::uint32_t b1, std::uint32_t, std::uint32_t m2,
                                   std::uint32_t b2, std::uint32_t) const {
  NoteList result;
  const int start = GetMeasurePosition(m1);
  if (start == kNoPosition) return result;
  const std::int64_t fromTick = GetBeatTick(m1, b1);
  std::size_t first = static_cast<std::size_t>(start);
  // Inside a measure the range may begin in the middle of a note, so the note sounding at fromTick
  // is sought; its end tick counts as outside it.
  if (b1 != 1) {
    while (true) {
      if (first >= m_notes.size() || m_notes[first]->measure > m1) return result;
      const CAaNote& n = *m_notes[first];
      if (n.m_startTick <= fromTick && n.m_endTick > fromTick) break;
      ++first;
    }
  }
  std::size_t last = m_notes.size() - 1;
  std::int64_t toTick = 0;
  // An end after the last measure means everything up to the end of the score; toTick then stays 0
  // and the tail is not cut.
  if (m2 <= m_lastMeasure) {
    toTick = GetBeatTick(m2, b2);
    std::size_t walk = first;
    const int m2Position = GetMeasurePosition(m2);
    // Starting at the first note of m2 only shortens the walk to the first note at or after
    // toTick.
    if (m_notes[first]->measure < m2 && m2Position != kNoPosition)
      walk = static_cast<std::size_t>(m2Position);
    while (walk < m_notes.size() && m_notes[walk]->m_startTick < toTick) ++walk;
    if (walk == m_notes.size()) {
      last = m_notes.size() - 1;
    } else {
      if (walk <= first) return result;
      last = walk - 1;
    }
  }
  if (last < first) return result;
  for (std::size_t i = first; i <= last; ++i) result.push_back(CopyNoteWithoutValues(*m_notes[i]));
  CAaNote& head = *result.front();
  if (head.m_startTick < fromTick) {
    // The fraction is computed before the start tick moves, since PartOfMeasure reads the note's
    // uncut length.
    head.duration = PartOfMeasure(head, fromTick, head.m_endTick);
    head.m_startTick = fromTick;
    head.beat = b1;
    head.tick = 0;
    head.tieMark = kTieMiddle;
  }
  CAaNote& tail = *result.back();
  // When one note is both head and tail, this works on the already trimmed copy: 960 ticks lasting
  // 1/2, cut from 240, become 3/8, and cut again at 480 they become 1/8.
  if (m2 <= m_lastMeasure && tail.m_endTick > toTick) {
    tail.duration = PartOfMeasure(tail, tail.m_startTick, toTick);
    tail.m_endTick = toTick;
    tail.tieMark = kTieMiddle;
  }
  return result;
}

} // namespace arranger
