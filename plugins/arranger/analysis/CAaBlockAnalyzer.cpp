/*
 * Turns the notes of song blocks into a score of tied notes and rests, and reads key and tempo
 * changes from the master block. ReadBlock and AddNote collect events; MakeScore then quantises
 * them in place, lays boxes over them and cuts the boxes into score notes. The boxes point into
 * the event list, so the events must stay alive as long as the boxes are used. ReadTempoList
 * computes positions from the score's measures and therefore belongs after MakeScore, while
 * ReadKeySignatures needs just the editor. Bar and beat questions go to the editor, with measures
 * and beats counted from 1.
 */
#include "plugins/arranger/analysis/CAaBlockAnalyzer.h"

#include "plugins/arranger/editor/CEditor.h"

#include <algorithm>

namespace arranger {

namespace {

// Half a grid step: a note that passes this limit rounds up to at least one step in
// QuantizeGateTime, so no length becomes zero.
constexpr std::int64_t kMinimumNoteTicks = 60;
constexpr std::uint8_t kKeySignatureType = 0x59;
constexpr std::uint8_t kTempoType = 0x51;

} // namespace

CAaBlockAnalyzer::CAaBlockAnalyzer(CEditor* editor) : m_editor(editor) { InitScore(); }

// The result is at least 1, so callers can subtract or compare measures as unsigned numbers
// without meeting zero or a wrapped negative.
std::uint32_t CAaBlockAnalyzer::MeasureOf(std::int64_t tick) {
  _EDT_MEAS meas;
  if (m_editor) m_editor->TimeToMeas(tick, &meas);
  return static_cast<std::uint32_t>(std::max(1, meas.measure));
}

std::int64_t CAaBlockAnalyzer::MeasureLengthAt(std::int64_t tick) {
  _EDT_MEASINFO info;
  if (m_editor) m_editor->GetMeasInfo(MeasureOf(tick), &info);
  return info.measureLength;
}

// The bar line is found as beat 1, tick 0 of the following measure, which holds for any meter.
// Without an editor the tick itself comes back, and AddBoxToScore takes that as the signal to stop
// splitting.
std::int64_t CAaBlockAnalyzer::GetMeasEndTime(std::int64_t tick) {
  if (!m_editor) return tick;
  return m_editor->MeasToTime({static_cast<std::int32_t>(MeasureOf(tick) + 1), 1, 0});
}

void CAaBlockAnalyzer::AddNote(std::int64_t time, int pitch, std::int64_t length, bool inHostOrder) {
  _EDT_MEAS meas;
  if (m_editor) m_editor->TimeToMeas(time, &meas);
  auto event = std::make_unique<CAaEvent>(meas.measure, meas.beat, meas.tick, time, pitch, length);
  // Host order appends without looking at the time. A merged note takes the same quick path when
  // it starts no earlier than the last event.
  if (inHostOrder || m_events.empty() || time >= m_events.back()->time) {
    if (!inHostOrder && !m_events.empty() && time < m_events.front()->time)
      m_events.insert(m_events.begin(), std::move(event));
    else
      m_events.push_back(std::move(event));
    return;
  }
  // Inserting before the first strictly later event places a note behind those with the same
  // start. That matters later, because SetEvtBoxList keeps the last event of a group that starts
  // together.
  const auto later = std::find_if(m_events.begin(), m_events.end(),
                                  [time](const auto& e) { return e->time > time; });
  m_events.insert(later, std::move(event));
}

bool CAaBlockAnalyzer::ReadBlock(DWORD trackId, DWORD blockId, bool first) {
  if (!m_editor || !m_editor->GetSongData()) return false;
  // The shared lock is held until the function returns, so it covers the track and block lookup as
  // well as the whole event walk.
  SharedSongLock lock(m_editor->GetSongData());
  _MPTRACKINFO track{};
  _MPBLOCKINFO block{};
  if (!m_editor->GetTrk(trackId, &track) || !m_editor->GetBlk(trackId, blockId, &block))
    return false;
  m_editor->ForEachEvent(trackId, blockId, MPEVENT_ALL_MASK, [&](DWORD, const tagMPEVENT& event) {
    // A key of -1 marks an event that is no note; it fails the test below whatever its other
    // values are.
    int key = -1, velocity = 0;
    std::int64_t length = 0;
    if (event.eStatus == MPNOTE_ON) {
      key = event.byPost1;
      velocity = event.byPost2;
      length = event.lLength;
    } else if (event.eStatus == MPSEQLONG && event.pData && event.dwSize >= 8 && event.pData[0] == 0) {
      // Here the note is packed into the data: key in byte 1, velocity in byte 2, and the length
      // in bytes 4 to 7, lowest byte first. Bytes C0 03 00 00 give 192 + 3 * 256 = 960 ticks. The
      // size test above guarantees that byte 7 exists.
      key = event.pData[1];
      velocity = event.pData[2];
      length = static_cast<std::int32_t>(event.pData[4] | (event.pData[5] << 8) |
                                         (event.pData[6] << 16) |
                                         (std::uint32_t{event.pData[7]} << 24));
    }
    // Event times are relative to their block, so the block start is added to get song time.
    const std::int64_t time = event.rtTime + block.rtStart;
    if (time < 0) return false;
    // Length is tested before quantising, and this also drops negative lengths from packed data.
    // The track transpose is applied here and clamped to the MIDI range: key 125 with a transpose
    // of 5 becomes 127.
    if (key >= 0 && length >= kMinimumNoteTicks && velocity != 0)
      AddNote(time, std::clamp(key + static_cast<int>(track.lTranspose), 0, 127), length, first);
    return true;
  });
  return true;
}

std::uint32_t CAaBlockAnalyzer::GetStartMeasure() const {
  return m_events.empty() ? 1 : m_events.front()->measure;
}

std::uint32_t CAaBlockAnalyzer::GetEndMeasure() const {
  return m_events.empty() ? 1 : m_events.back()->measure;
}

std::uint32_t CAaBlockAnalyzer::GetEndMeasure1() const {
  if (m_events.empty() || !m_editor) return 1;
  const CAaEvent& last = *m_events.back();
  _EDT_MEAS meas;
  m_editor->TimeToMeas(last.time + last.length, &meas);
  std::uint32_t measure = static_cast<std::uint32_t>(std::max(1, meas.measure));
  // The guard on the measure keeps the result from falling to 0 when the end lies on the very
  // first bar line.
  if (meas.beat == 1 && meas.tick == 0 && measure > 1) --measure;
  return measure;
}

// Moves each start to the nearest grid step, with the halfway case going up: 1000 becomes 960, and
// 1020 becomes 1080. Lengths stay as they are, so a moved note keeps its duration and its end
// moves too.
void CAaBlockAnalyzer::QuantizeAttackTime() {
  for (auto& e : m_events) {
    const std::int64_t rest = e->time % kGrid;
    if (rest == 0) continue;
    e->time = rest < kGrid / 2 ? e->time - rest : e->time - rest + kGrid;
    // Measure, beat and tick are copies derived from the time, so they must be refreshed after a
    // move; a note rounded up may land in the next measure.
    _EDT_MEAS meas;
    if (m_editor) m_editor->TimeToMeas(e->time, &meas);
    e->measure = meas.measure;
    e->beat = meas.beat;
    e->tick = meas.tick;
  }
}

// Rounds lengths to the grid. 200 has a remainder of 80 and grows to 240. 400 drops to 360, which
// is one step short of 480, and so ends up as 480. A length of exactly 360 has no remainder and
// stays 360.
void CAaBlockAnalyzer::QuantizeGateTime() {
  for (auto& e : m_events) {
    const std::int64_t rest = e->length % kGrid;
    if (rest == 0) continue;
    if (rest >= kGrid / 2) {
      e->length += kGrid - rest;
    } else {
      e->length -= rest;
      // A length one grid step short of a multiple of an eighth is read as that multiple.
      if ((e->length + kGrid) % (4 * kGrid) == 0) e->length += kGrid;
    }
  }
}

// Walks neighbouring events and emits boxes that touch without overlapping, which needs the events
// in time order. Notes at 0 to 960 and 1440 to 1920 give a note box, a rest box from 960 to 1440
// and a second note box. No rest is made before the first note.
void CAaBlockAnalyzer::SetEvtBoxList() {
  m_boxes.clear();
  for (std::size_t i = 0; i < m_events.size(); ++i) {
    const CAaEvent& current = *m_events[i];
    const std::int64_t end = current.time + current.length;
    if (i + 1 == m_events.size()) {
      m_boxes.push_back(std::make_unique<CAaEventBox>(current.time, end, &current));
      break;
    }
    const CAaEvent& next = *m_events[i + 1];
    // Of several events with one start, just the last gets a box, which keeps the melody to a
    // single voice.
    if (CheckSameStartEvent(current, next)) continue;
    // A note that runs into the next one is cut at the next start.
    m_boxes.push_back(std::make_unique<CAaEventBox>(
        current.time, CheckEventOnEvent(current, next) ? next.time : end, &current));
    if (CheckRestExist(current, next)) m_boxes.push_back(std::make_unique<CAaEventBox>(end, next.time));
  }
}

void CAaBlockAnalyzer::SetMeterData(std::uint32_t first, std::uint32_t last) {
  for (std::uint32_t m = first; m <= last && m_editor; ++m) {
    _EDT_MEASINFO info;
    m_editor->GetMeasInfo(m, &info);
    const std::uint32_t denominator = GetDenominator(info.denominatorExponent);
    const auto& meters = m_score->Meters();
    // An entry is stored just where the meter differs from the last stored one, so eight measures
    // of 4/4 yield one entry.
    if (meters.empty() || !meters.back()->meter.EqualND(info.numerator, denominator))
      m_score->AddMeter(std::make_unique<CAaMeter>(m, info.numerator, denominator));
  }
}

// Expresses the piece as a fraction of the measure it starts in: 960 ticks in a 3840-tick measure
// become 1/4. The piece should therefore lie inside one measure, which AddBoxToScore arranges
// beforehand.
std::unique_ptr<CAaNote> CAaBlockAnalyzer::MakeNewNote(const CAaEventBox& box, std::int64_t start,
                                                      std::int64_t end) {
  // The lower bound of 1 keeps a zero denominator out of the fraction.
  const std::int64_t measureLength = std::max<std::int64_t>(1, MeasureLengthAt(start));
  const CAaFrac duration = Reduced(static_cast<std::uint32_t>(end - start),
                                   static_cast<std::uint32_t>(measureLength));
  _EDT_MEAS meas;
  if (m_editor) m_editor->TimeToMeas(start, &meas);
  auto note = std::make_unique<CAaNote>(meas.measure, meas.beat, meas.tick, duration.GetNumerator(),
                                        duration.GetDenominator(), start, end, 960);
  note->SetPitch(box.IsRest() ? kRestPitch : box.event->pitch);
  note->m_noteValues = NoteValuesOfTicks(end - start, 960);
  return note;
}

// With 3840-tick measures from tick 0, a box from 2880 to 8640 becomes the pieces 2880 to 3840,
// 3840 to 7680 and 7680 to 8640, tied as first, middle and last. Rests are split and marked in the
// same way.
void CAaBlockAnalyzer::AddBoxToScore(const CAaEventBox& box) {
  // Bar-line splitting: a piece ends at each bar line it crosses (an end exactly on the next
  // bar line does not cross it).
  std::vector<std::pair<std::int64_t, std::int64_t>> pieces;
  CAaEventBox piece(box);
  while (CheckOverMeas(piece)) {
    const std::int64_t barLine = GetMeasEndTime(piece.start);
    // Without this stop, a bar line that does not advance would keep the loop running forever.
    if (barLine <= piece.start) break;
    pieces.emplace_back(piece.start, barLine);
    piece.start = barLine;
  }
  pieces.emplace_back(piece.start, box.end);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    auto note = MakeNewNote(box, pieces[i].first, pieces[i].second);
    if (pieces.size() > 1) note->tieMark = i == 0 ? kTieFirst : i + 1 == pieces.size() ? kTieLast : kTieMiddle;
    const bool onBarLine = note->beat == 1 && note->tick == 0;
    const std::uint32_t measure = note->measure;
    m_score->AddNote(std::move(note));
    const int position = static_cast<int>(m_score->Notes().size()) - 1;
    // Records the index of the note that opens a measure. The first note of the score is recorded
    // too, even when the melody begins in the middle of a measure.
    if (onBarLine || position == 0) m_score->SetMeasurePosition(measure, position);
  }
}

void CAaBlockAnalyzer::SetEvtToScore() {
  m_score->SetMeasureRange(GetStartMeasure(), GetEndMeasure1());
  for (const auto& box : m_boxes) AddBoxToScore(*box);
}

bool CAaBlockAnalyzer::CheckOverMeas(const CAaEventBox& box) {
  const std::uint32_t startMeasure = MeasureOf(box.start);
  _EDT_MEAS end;
  if (m_editor) m_editor->TimeToMeas(box.end, &end);
  const auto endMeasure = static_cast<std::uint32_t>(std::max(1, end.measure));
  if (endMeasure == startMeasure) return false;
  if (endMeasure == startMeasure + 1 && end.beat == 1 && end.tick == 0) return false;
  return endMeasure > startMeasure;
}

// An empty list also gives 0, so a caller must check for events before using the index.
std::size_t CAaBlockAnalyzer::GetStartPosition(std::int64_t t) const {
  for (std::size_t i = 0; i < m_events.size(); ++i)
    if (GetEventEndTime(*m_events[i]) > t) return i;
  return m_events.empty() ? 0 : m_events.size() - 1;
}

std::size_t CAaBlockAnalyzer::GetEndPosition(std::size_t position, std::int64_t t) const {
  for (std::size_t i = position; i < m_events.size(); ++i)
    if (m_events[i]->time >= t) return i;
  return m_events.empty() ? 0 : m_events.size() - 1;
}

// An event from 960 to 1920 has 480 ticks inside 1440 to 3840. Without overlap the difference
// would be negative, so it is held at 0.
std::int64_t CAaBlockAnalyzer::GetEvtLengthInArea(const CAaEvent& e, std::int64_t a, std::int64_t b) {
  return std::max<std::int64_t>(0, std::min(b, GetEventEndTime(e)) - std::max(a, e.time));
}

void CAaBlockAnalyzer::InitScore() {
  m_score = std::make_unique<CAaScore>();
  m_score->SetTicksPerQuarter(960);
}

// The order matters: boxes are cut from quantised times, and starts that fall together after
// rounding are merged there.
void CAaBlockAnalyzer::MakeScore() {
  InitScore();
  QuantizeAttackTime();
  QuantizeGateTime();
  SetEvtBoxList();
  SetMeterData(GetStartMeasure(), GetEndMeasure1());
  SetEvtToScore();
}

// The rows are major with sharps, major with flats, minor with sharps and minor with flats,
// indexed by the accidental count. Three flats in major give 3 (E flat), one sharp in minor gives
// 4 (E). Counts outside 0 to 7 give 0.
int CAaBlockAnalyzer::KeyTonic(int count, bool flats, bool minor) {
  static constexpr int kTonics[4][8] = {{0, 7, 2, 9, 4, 11, 6, 1},
                                        {0, 5, 10, 3, 8, 1, 6, 11},
                                        {9, 4, 11, 6, 1, 8, 3, 10},
                                        {0, 2, 7, 0, 5, 10, 3, 8}};
  if (count < 0 || count > 7) return 0;
  return kTonics[(minor ? 2 : 0) + (flats ? 1 : 0)][count];
}

template <class Visit> void CAaBlockAnalyzer::WalkMasterMeta(Visit visit) {
  DWORD trackId = 0, blockId = 0;
  _MPBLOCKINFO block{};
  if (!m_editor || !m_editor->GetMasterBlock(&trackId, &blockId, &block)) return;
  SharedSongLock lock(m_editor->GetSongData());
  m_editor->ForEachEvent(trackId, blockId, MPEVENT_LONG_MASK, [&](DWORD, const tagMPEVENT& event) {
    const std::int64_t time = event.rtTime + block.rtStart;
    if (time < 0) return false;
    if (event.eStatus == MPMETA && event.pData) visit(time, event.pData, event.dwSize);
    return true;
  });
}

KeyAreaList CAaBlockAnalyzer::ReadKeySignatures() {
  KeyAreaList areas;
  WalkMasterMeta([&](std::int64_t time, const BYTE* data, DWORD size) {
    if (size != 3 || data[0] != kKeySignatureType) return;
    const bool flats = (data[1] & 0x80) != 0;
    // The count is a signed byte, negative for flats: 0xFD gives 128 - 125 = 3 flats.
    const int count = flats ? 128 - (data[1] & 0x7F) : data[1];
    const bool minor = data[2] != 0;
    const std::uint32_t measure = MeasureOf(time);
    // A new signature closes the area before it. The last area gets a provisional length of one
    // measure, which TrimKeyAreas extends.
    if (!areas.empty()) areas.back()->endMeasure = measure;
    areas.push_back(std::make_unique<CAaKeyArea>(measure, measure + 1, KeyTonic(count, flats, minor),
                                                 minor ? 1 : 0, flats ? 1 : 0));
  });
  return areas;
}

// For areas starting at 1, 5 and 9 and the range 6 to 12, the first is dropped and the others
// become 6 to 9 and 9 to 13, with exclusive ends. If either end of the range has no area, the
// first area alone is stretched over the whole range.
void CAaBlockAnalyzer::TrimKeyAreas(KeyAreaList& areas, std::uint32_t first, std::uint32_t last) {
  if (areas.empty()) return;
  const auto areaOf = [&](std::uint32_t m) -> std::ptrdiff_t {
    for (std::size_t i = 0; i < areas.size(); ++i) {
      const CAaKeyArea& a = *areas[i];
      if (a.startMeasure == m) return static_cast<std::ptrdiff_t>(i);
      if (a.startMeasure < m && (i + 1 == areas.size() || a.endMeasure > m))
        return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  };
  const std::ptrdiff_t a = areaOf(first);
  const std::ptrdiff_t b = areaOf(last);
  if (a >= 0 && b >= 0 && a <= b) {
    // The tail goes first, because erasing the head would shift index b.
    areas.erase(areas.begin() + b + 1, areas.end());
    areas.erase(areas.begin(), areas.begin() + a);
    areas.front()->startMeasure = first;
    areas.back()->endMeasure = last + 1;
    return;
  }
  areas.erase(areas.begin() + 1, areas.end());
  areas.front()->startMeasure = first;
  areas.front()->endMeasure = last + 1;
}

void CAaBlockAnalyzer::ReadTempoList() {
  std::vector<std::unique_ptr<CAaTempo>> all;
  WalkMasterMeta([&](std::int64_t time, const BYTE* data, DWORD size) {
    if (size != 4 || data[0] != kTempoType) return;
    _EDT_MEAS meas;
    // The editor needs no check here, since WalkMasterMeta returns before any visit when there is
    // none.
    m_editor->TimeToMeas(time, &meas);
    const auto m = static_cast<std::uint32_t>(meas.measure);
    const auto beat = static_cast<std::uint32_t>(meas.beat);
    const std::int64_t position = m_score->GetMeasureStart(m) + m_score->GetBeatOffset(m, beat) + meas.tick;
    all.push_back(std::make_unique<CAaTempo>(m, beat, meas.tick, position, data[1], data[2], data[3]));
  });
  SetTempoList(std::move(all));
}

void CAaBlockAnalyzer::SetTempoList(std::vector<std::unique_ptr<CAaTempo>> all) {
  m_tempos.clear();
  if (all.empty()) return;
  const std::uint32_t first = m_score->GetFirstMeasure();
  const std::uint32_t last = m_score->GetLastMeasure();
  std::size_t from = 0;
  // Finds the last tempo already in force at the score's first beat. With tempos in measures 1, 3
  // and 6 and a score over 4 to 8, the entry of measure 3 is chosen and then moved to measure 4.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const CAaTempo& t = *all[i];
    if (t.measure < first || (t.measure == first && t.beat == 1 && t.tick == 0)) from = i;
  }
  for (std::size_t i = from; i < all.size() && all[i]->measure <= last; ++i)
    m_tempos.push_back(std::make_unique<CAaTempo>(*all[i]));
  if (!m_tempos.empty() && m_tempos.front()->measure != first) {
    CAaTempo& head = *m_tempos.front();
    head.measure = first;
    head.beat = 1;
    head.tick = 0;
    head.position = m_score->GetMeasureStart(first);
  }
}

} // namespace arranger
