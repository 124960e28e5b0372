// CGrade_Point: the score of one take.
#include "plugins/lesson/CGrade.h"

#include "plugins/lesson/CEKB_Doc.h"

#include <cmath>

namespace lesson {

namespace {

// Same key and strictly less than tolerance apart: with 180, a key struck 179 off matches and one
// struck 180 off does not. Only the first argument is tested for being a note-on, so the argument
// order matters.
bool Matches(const tagMPEVENT& expected, const tagMPEVENT& played, int tolerance) {
  const LONGLONG distance = expected.rtTime > played.rtTime ? expected.rtTime - played.rtTime
                                                            : played.rtTime - expected.rtTime;
  return IsNoteOn(expected) && expected.byPost1 == played.byPost1 && distance < tolerance;
}

} // namespace

int CGrade_Point::ScoreOf(DWORD expected, DWORD faults) {
  if (expected == 0) return 0;
  // Wrong and missed notes are added together, so faults can exceed expected and the result can go
  // below 0. With 8 expected and 1 fault, 87.5 becomes 88.
  const double score = 100.0 - static_cast<double>(faults) * 100.0 / static_cast<double>(expected);
  if (score <= 0) return 0;
  const double whole = std::trunc(score);
  return static_cast<int>(whole) + (score - whole >= 0.5 ? 1 : 0);
}

int CGrade_Point::ComputeScore(const CEKB_Doc& document, const std::vector<tagMPEVENT>& played,
                               LONGLONG endTime, int tolerance) {
  m_expected = m_wrong = m_missed = 0;
  int channels[4];
  document.GetPartChannels(&channels[0], &channels[1], &channels[2], &channels[3]);
  // Each chosen part's notes up to the end time: k note-ons among its first 2k records.
  std::size_t span[4] = {};
  for (int part = 0; part < 4; ++part) {
    const NoteBuffer* notes = document.ExpectedNotes(part);
    if (channels[part] == -1 || !notes) continue;
    std::size_t k = 0;
    for (const tagMPEVENT& e : notes->events) {
      // Stopping here relies on the events being in time order.
      if (e.rtTime > endTime) break;
      if (IsNoteOn(e)) ++k;
    }
    m_expected += static_cast<DWORD>(k);
    // A part that is not chosen or has no buffer keeps span 0, which also keeps the loops below
    // from touching its null pointer.
    span[part] = std::min(2 * k, notes->events.size());
  }
  // Matching uses nothing up: several played notes may match one expected note. A key struck
  // outside the tolerance of every expected note counts here as wrong, and the note it was meant
  // for can count again below as missed.
  for (const tagMPEVENT& note : played) {
    bool matched = false;
    for (int part = 0; part < 4 && !matched; ++part) {
      const NoteBuffer* notes = document.ExpectedNotes(part);
      if (!span[part]) continue;
      for (std::size_t i = 0; i < span[part] && !matched; ++i)
        matched = Matches(notes->events[i], note, tolerance);
    }
    if (!matched) ++m_wrong;
  }
  for (int part = 0; part < 4; ++part) {
    const NoteBuffer* notes = document.ExpectedNotes(part);
    for (std::size_t i = 0; i < span[part]; ++i) {
      const tagMPEVENT& expected = notes->events[i];
      if (!IsNoteOn(expected)) continue;
      bool found = false;
      for (const tagMPEVENT& note : played)
        if (Matches(expected, note, tolerance)) {
          found = true;
          break;
        }
      if (!found) ++m_missed;
    }
  }
  return ScoreOf(m_expected, m_wrong + m_missed);
}

} // namespace lesson
