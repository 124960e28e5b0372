/*
 * Converts each meter region of the score into the library's flat records, calls it, and turns its
 * region-relative answer into key areas and scenes in song measures. Analyse drives this:
 * MakeInputNotes fills m_inputNotes, CallLibrary packs them and ReadResult appends to the lists.
 * The note lists are replaced for each region, while the areas and scenes accumulate over all of
 * them.
 */
#include "plugins/arranger/analysis/CAaKadraIF2.h"

#include "analysis/Kadra.h"
#include "plugins/arranger/analysis/HeapBlock.h"

#include <algorithm>

namespace arranger {

bool CAaKadraIF2::MakeInputNotes(std::uint32_t start, std::uint32_t end, std::uint32_t numerator,
                                 std::int64_t* ticksPerBeat, bool* onlyRests) {
  m_regionNotes = m_score->GetNotesInRange(start, 1, 0, end, 1, 0);
  m_inputNotes.clear();
  *onlyRests = std::none_of(m_regionNotes.begin(), m_regionNotes.end(),
                            [](const auto& n) { return n->GetPitch() != kRestPitch; });
  for (std::size_t i = 0; i < m_regionNotes.size(); ++i) {
    const CAaNote& n = *m_regionNotes[i];
    auto input = std::make_unique<CAaNote>();
    input->SetPitch(n.GetPitch());
    input->measure = n.measure;
    input->beat = n.beat;
    input->tick = n.tick;
    input->m_startTick = n.m_startTick;
    input->m_endTick = n.m_endTick;
    if (n.tieMark != kTieWhole) {
      // A tied chain is one note up to its last piece (or the region's last note).
      std::size_t j = i;
      while (j + 1 < m_regionNotes.size() && m_regionNotes[j]->tieMark != kTieLast) ++j;
      input->m_endTick = m_regionNotes[j]->m_endTick;
      i = j;
    }
    m_inputNotes.push_back(std::move(input));
  }
  *ticksPerBeat = 0;
  // Scales the first note up to a full unit of its duration and divides by the beats. A length of
  // 480 ticks with duration 1/4 and numerator 4 gives 480 * 4 / 1 / 4 = 480. It uses the region's
  // note because the input copies carry no duration. A zero numerator or duration leaves 0.
  if (!m_regionNotes.empty()) {
    const CAaNote& first = *m_regionNotes.front();
    if (numerator != 0 && first.duration.GetNumerator() != 0)
      *ticksPerBeat = first.LengthTicks() * first.duration.GetDenominator() /
                      first.duration.GetNumerator() / numerator;
  }
  if (m_inputNotes.empty()) return false;
  const CAaNote& head = *m_inputNotes.front();
  if (head.beat != 1 || head.tick != 0) {
    auto rest = std::make_unique<CAaNote>();
    rest->SetPitch(kRestPitch);
    rest->measure = head.measure;
    rest->m_endTick = head.m_startTick;
    // Puts the start of the rest at the start of the head note's measure: at 480 ticks per beat, a
    // head on beat 3 tick 0 gets a rest of 960 ticks.
    rest->m_startTick = head.m_startTick - (*ticksPerBeat * (head.beat - 1) + head.tick);
    m_inputNotes.insert(m_inputNotes.begin(), std::move(rest));
  }
  return true;
}

void CAaKadraIF2::Analyse() {
  if (!m_score || m_score->Notes().empty() || m_score->Meters().empty()) return;
  const auto& meters = m_score->Meters();
  for (std::size_t r = 0; r < meters.size(); ++r) {
    const std::uint32_t start = meters[r]->measure;
    const std::uint32_t end = r + 1 < meters.size() ? meters[r + 1]->measure : m_score->GetLastMeasure() + 1;
    const std::uint32_t numerator = meters[r]->meter.GetNumerator();
    std::int64_t ticksPerBeat = 0;
    bool onlyRests = true;
    if (!MakeInputNotes(start, end, numerator, &ticksPerBeat, &onlyRests)) return;
    // A region of rests adds nothing, so it can leave a gap between areas.
    if (onlyRests) continue;
    CallLibrary(start, numerator, ticksPerBeat);
  }
  // Stretches the last area and scene over trailing measures without an answer. With last = 16, an
  // end of 15 becomes 17, since ends are exclusive.
  const std::uint32_t last = m_score->GetLastMeasure();
  if (!m_keyAreas.empty() && last >= m_keyAreas.back()->endMeasure) m_keyAreas.back()->endMeasure = last + 1;
  if (!m_scenes.empty() && last >= m_scenes.back()->endMeasure) m_scenes.back()->endMeasure = last + 1;
}

void CAaKadraIF2::CallLibrary(std::uint32_t start, std::uint32_t numerator, std::int64_t ticksPerBeat) {
  const std::size_t count = m_inputNotes.size();
  // Room for three 32-bit values per note plus ten spare notes, which must agree with
  // noteCapacity: 5 notes take 180 bytes, or 15 records. The tempo block likewise has ten spare
  // pairs.
  HeapBlock notes((count * 3 + 30) * 4);
  const std::size_t tempoCount = m_tempos ? m_tempos->size() : 0;
  HeapBlock tempos(tempoCount * 8 + 80);
  HeapBlock input(sizeof(KadraInput));
  HeapBlock result(sizeof(KadraResult));
  HeapBlock status(sizeof(KadraStatus));
  // A failed allocation skips the region: it adds no areas and is not counted as a call.
  if (!notes || !tempos || !input || !result || !status) return;
  auto* records = notes.As<KadraInputNote>();
  for (std::size_t i = 0; i < count; ++i) {
    const CAaNote& n = *m_inputNotes[i];
    records[i].pitch = n.GetPitch() == kRestPitch ? KADRA_REST_PITCH : n.GetPitch();
    records[i].length = static_cast<std::int32_t>(n.LengthTicks());
    records[i].mark = -1;
  }
  auto* in = input.As<KadraInput>();
  in->notesHandle = notes.Handle();
  in->notes = records;
  in->noteCount = static_cast<std::int32_t>(count);
  in->noteCapacity = static_cast<std::int32_t>(count + 10);
  if (m_tempos) {
    auto* values = tempos.As<std::int32_t>();
    for (std::size_t i = 0; i < tempoCount; ++i) {
      values[2 * i] = static_cast<std::int32_t>((*m_tempos)[i]->position);
      values[2 * i + 1] = static_cast<std::int32_t>((*m_tempos)[i]->microsecondsPerQuarter);
    }
    in->extraHandle = tempos.Handle();
    in->extra = values;
    in->extraCount = static_cast<std::int32_t>(tempoCount);
    in->extraCapacity = static_cast<std::int32_t>(tempoCount + 10);
  }
  const std::int64_t span = m_inputNotes.back()->m_endTick - m_inputNotes.front()->m_startTick;
  in->sectionTicks = span > 0 ? static_cast<std::int32_t>(span) : 0;
  in->beatsPerMeasure = static_cast<std::int32_t>(numerator);
  in->ticksPerBeat = static_cast<std::int32_t>(ticksPerBeat);
  in->reserved = 1;
  in->mainSectionCount = m_mainSections;
  auto* out = result.As<KadraResult>();
  ++m_calls;
  // The answer has to be read before KadraforAA_free, since its key and scene arrays are reached
  // through the result. The free call is made whatever the library returned.
  if (KadraforAA(in, out, status.As<KadraStatus>()) == 1) ReadResult(*out, start);
  KadraforAA_free(out);
}

bool CAaKadraIF2::GapHoldsNote(std::uint32_t from, std::uint32_t to) const {
  // Of a gap longer than one measure only the measure just before the new area is examined.
  if (to - from > 1) from = to - 1;
  NoteList notes = m_score->GetNotesInRange(from, 1, 0, to, 1, 0);
  return std::any_of(notes.begin(), notes.end(), [](const auto& n) { return n->GetPitch() != kRestPitch; });
}

// Entries with a negative start or count are skipped, which also keeps the unsigned casts from
// wrapping. In a region starting at 9, start 2 and count 4 give 11-15.
void CAaKadraIF2::ReadResult(const KadraResult& result, std::uint32_t start) {
  for (std::int32_t i = 0; result.keys && i < result.keyCount; ++i) {
    const KadraKeyEntry& k = result.keys[i];
    if (k.startMeasure < 0 || k.measureCount < 0) continue;
    std::uint32_t s = start + static_cast<std::uint32_t>(k.startMeasure);
    const std::uint32_t e = s + static_cast<std::uint32_t>(k.measureCount);
    if (!m_keyAreas.empty()) {
      const std::uint32_t previousEnd = m_keyAreas.back()->endMeasure;
      // With a previous end of 8 and s = 11, only measure 10 is searched; a note there moves the
      // start back to 8. The end was computed earlier and does not move.
      if (previousEnd < s && GapHoldsNote(previousEnd, s)) s = previousEnd;
    }
    m_keyAreas.push_back(std::make_unique<CAaKeyArea>(s, e, k.key, k.scale != 0 ? 1 : 0));
  }
  // Gaps between scenes are kept as they are here; CAaEngine::DoSceneKadra fills them.
  for (std::int32_t i = 0; result.scenes && i < result.sceneCount; ++i) {
    const KadraSceneEntry& sc = result.scenes[i];
    if (sc.startMeasure < 0 || sc.measureCount < 0) continue;
    const std::uint32_t s = start + static_cast<std::uint32_t>(sc.startMeasure);
    m_scenes.push_back(std::make_unique<CAaSceneItem>(s, s + static_cast<std::uint32_t>(sc.measureCount),
                                                      sc.type, sc.main, sc.fill));
  }
}

} // namespace arranger
