/*
 * Cuts the scenes into chord segments and has the rule library Canonet find the chord tones of
 * each. The rhythm detector produces points of a whole or half measure, and the note detector
 * walks them in order. For each point it packs the notes of the current, previous and next
 * segments, the last chord's tones, and the position, length and meter into integer arrays that
 * begin with their own size. The answer is appended to the chord boxes, and the last box then
 * serves as the previous chord for the next point.
 */
#include "plugins/arranger/analysis/ChordRhythm.h"

#include "chordrules/Canonet.h"
#include "plugins/arranger/analysis/HeapBlock.h"

#include <cstring>

namespace arranger {

BeatPosition BeatOf(const CAaScore& score, const CAaFrac& position) {
  const std::uint32_t measure = position.ToInt();
  if (position.IsInteger()) return {measure, 1};
  const std::uint32_t n = score.MeterAt(measure).GetNumerator();
  // The product is formed before the division so that the fraction survives integer arithmetic:
  // 11/2 in 6/8 is measure 5, beat 1 + 6 * 1 / 2 = 4.
  return {measure, 1 + n * position.Mod1() / position.GetDenominator()};
}

NoteList SegmentNotes(const CAaScore& score, const CAaFrac& position, const CAaFrac& length) {
  const BeatPosition start = BeatOf(score, position);
  const std::uint32_t n = score.MeterAt(start.measure).GetNumerator();
  std::uint32_t endMeasure = start.measure;
  std::uint32_t endBeat = start.beat + n * length.GetNumerator() / length.GetDenominator();
  // The end beat is exclusive: half a 4/4 measure from beat 3 ends at 5, which becomes beat 1 of
  // the next measure. Only one bar line is crossed here, so a segment may last at most one
  // measure.
  if (endBeat > n) {
    endBeat -= n;
    ++endMeasure;
  }
  return score.GetNotesInRange(start.measure, start.beat, 0, endMeasure, endBeat, 0);
}

void CAaChdTone::SetNameFromPitchClass() {
  static constexpr const char* kNames[] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  if (pitchClass >= 0 && pitchClass < 12) name = kNames[pitchClass];
}

void CAaChdRhythmDetector::Detect() {
  m_points.clear();
  if (!m_score || !m_scenes) return;
  for (const auto& scene : m_scenes->Scenes()) {
    const NoteList notes = m_score->GetNotesInRange(scene->startMeasure, 1, 0, scene->endMeasure, 1, 0);
    std::size_t shortNotes = 0;
    for (const auto& n : notes)
      if (FracLess(n->duration, CAaFrac(1, 8))) ++shortNotes;
    // Two notes in five shorter than an eighth of the measure make 40 and count as busy; three in
    // eight make 37 and do not. Rests are counted too, as the range query returns them.
    const bool busy = !notes.empty() && 100 * shortNotes / notes.size() >= 40;
    // endMeasure is exclusive, matching the range query above, which stops at its first beat.
    for (std::uint32_t m = scene->startMeasure; m < scene->endMeasure; ++m) {
      const CAaFrac meter = m_score->MeterAt(m);
      const bool halves = meter.EqualND(6, 8) || (meter.EqualND(4, 4) && busy);
      if (!halves) {
        m_points.push_back(std::make_unique<CAaChdRhythmPoint>(CAaFrac(m, 1), CAaFrac(1, 1)));
        continue;
      }
      m_points.push_back(std::make_unique<CAaChdRhythmPoint>(CAaFrac(m, 1), CAaFrac(1, 2)));
      // The second half of measure 5 starts at (2 * 5 + 1) / 2 = 11/2.
      m_points.push_back(std::make_unique<CAaChdRhythmPoint>(Reduced(2 * m + 1, 2), CAaFrac(1, 2)));
    }
  }
}

// Each note value becomes five integers: a running index from 1 across all notes, pitch,
// numerator, denominator and tie mark. A note too short for a thirty-second yields none.
std::vector<std::int32_t> CAaChdNoteDetector::NoteBoxes(const NoteList& notes, bool placeholder) {
  std::vector<std::int32_t> values{1};
  std::int32_t index = 0;
  for (const auto& note : notes) {
    note->RecomputeNoteValues();
    const std::size_t count = note->m_noteValues.size();
    for (std::size_t i = 0; i < count; ++i) {
      int tie = note->tieMark;
      // A note written as several values has to be tied within itself, while its outer ends keep
      // the ties it already had. An untied note of 1/2 plus 1/8 gets marks 1 and 3; a kTieFirst
      // note gets 1 and 2, because it goes on into the next note.
      if (count > 1) {
        const bool first = i == 0, last = i + 1 == count;
        switch (note->tieMark) {
          case kTieWhole: tie = first ? 1 : last ? 3 : 2; break;
          case kTieFirst: tie = first ? 1 : 2; break;
          case kTieLast: tie = last ? 3 : 2; break;
          default: tie = 2; break;
        }
      }
      const CAaFrac& v = note->m_noteValues[i];
      values.insert(values.end(), {++index, note->GetPitch(), static_cast<std::int32_t>(v.GetNumerator()),
                                   static_cast<std::int32_t>(v.GetDenominator()), tie});
    }
  }
  if (index == 0 && placeholder) values.insert(values.end(), {1, kRestPitch, 1, 2, 0});
  // The size counts itself, so an empty list gives 1 and two note values give 11.
  values[0] = static_cast<std::int32_t>(values.size());
  return values;
}

void CAaChdNoteDetector::ReadResult(const std::int32_t* result, ChordBoxList& boxes) {
  // A larger size in the result is capped, so the record checks below never allow reads past
  // CANONET_RESULT_INTS.
  const std::int32_t used = std::min<std::int32_t>(result[0], CANONET_RESULT_INTS);
  const std::int32_t count = result[1];
  std::int32_t at = 2;
  for (std::int32_t c = 0; c < count; ++c) {
    // A wrong mark or a record running past the used size ends the reading, since the start of the
    // next record can no longer be told; boxes already added stay.
    if (at >= used || at + 6 > used || result[at] != CANONET_RECORD_MARK) break;
    const std::int32_t k = result[at + 5];
    if (k < 0 || at + 6 + k > used) break;
    const std::int32_t* r = result + at;
    // A record with a zero denominator or a negative number is skipped, but its size still leads
    // to the next: with three tones it takes 9 integers.
    if (r[2] > 0 && r[4] > 0 && r[1] >= 0 && r[3] >= 0) {
      auto box = std::make_unique<CAaChdBox>(CAaFrac(static_cast<std::uint32_t>(r[1]), static_cast<std::uint32_t>(r[2])),
                                             CAaFrac(static_cast<std::uint32_t>(r[3]), static_cast<std::uint32_t>(r[4])));
      for (std::int32_t t = 0; t < k; ++t) box->tones.emplace_back(r[6 + t]);
      boxes.push_back(std::move(box));
    }
    at += k + 6;
  }
}

namespace {

/// Copies integers into a fresh heap block with `extraBytes` to spare.
std::unique_ptr<HeapBlock> Block(const std::vector<std::int32_t>& values, std::size_t extraBytes) {
  auto block = std::make_unique<HeapBlock>(values.size() * sizeof(std::int32_t) + extraBytes);
  // A failed allocation is left for the caller to test before using the block.
  if (*block) std::memcpy(block->As<std::int32_t>(), values.data(), values.size() * sizeof(std::int32_t));
  return block;
}

std::vector<std::int32_t> Triple(const CAaFrac& f) {
  CAaFrac r(f);
  r.Reduce();
  return {3, static_cast<std::int32_t>(r.GetNumerator()), static_cast<std::int32_t>(r.GetDenominator())};
}

} // namespace

void CAaChdNoteDetector::DetectPoint(std::size_t index) {
  const CAaChdRhythmPoint& point = *(*m_points)[index];
  NoteList next;
  if (index + 1 < m_points->size()) {
    const CAaChdRhythmPoint& following = *(*m_points)[index + 1];
    next = SegmentNotes(*m_score, following.position, following.length);
  }
  NoteList current = SegmentNotes(*m_score, point.position, point.length);
  NoteList previous;
  std::vector<std::int32_t> tones{1};
  // The previous segment comes from the last box, not the previous point, so a point that gave no
  // box leaves the older chord as context. Points must therefore be handled in ascending order.
  if (!m_boxes.empty()) {
    const CAaChdBox& last = *m_boxes.back();
    previous = SegmentNotes(*m_score, last.position, last.length);
    for (const CAaChdTone& t : last.tones) tones.push_back(t.pitchClass);
    tones[0] = static_cast<std::int32_t>(tones.size());
  }
  const CAaFrac meter = m_score->MeterAt(point.position.ToInt());
  // Only the current segment gets the placeholder rest; its neighbours may be empty.
  const auto currentBlock = Block(NoteBoxes(current, true), 10);
  const auto previousBlock = Block(NoteBoxes(previous, false), 10);
  const auto nextBlock = Block(NoteBoxes(next, false), 10);
  const auto toneBlock = Block(tones, tones.size() > 1 ? 10 : 0);
  const auto positionBlock = Block(Triple(point.position), 0);
  const auto lengthBlock = Block(Triple(point.length), 0);
  const auto meterBlock = Block({3, static_cast<std::int32_t>(meter.GetNumerator()),
                                 static_cast<std::int32_t>(meter.GetDenominator())}, 0);
  HeapBlock result(sizeof(CanonetChordResult));
  // If any block is lacking, this point adds no box and the detector goes on with the next one.
  if (!*currentBlock || !*previousBlock || !*nextBlock || !*toneBlock || !*positionBlock ||
      !*lengthBlock || !*meterBlock || !result)
    return;
  Canonet(currentBlock->As<std::int32_t>(), previousBlock->As<std::int32_t>(),
          nextBlock->As<std::int32_t>(), toneBlock->As<std::int32_t>(),
          positionBlock->As<std::int32_t>(), lengthBlock->As<std::int32_t>(),
          meterBlock->As<std::int32_t>(), result.As<std::int32_t>());
  ReadResult(result.As<std::int32_t>(), m_boxes);
}

void CAaChdNoteDetector::Detect() {
  m_boxes.clear();
  if (!m_score || !m_points) return;
  for (std::size_t i = 0; i < m_points->size(); ++i) DetectPoint(i);
}

} // namespace arranger
