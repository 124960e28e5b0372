/*
 * Edits a song position kept as one tick count. A change splits m_position into measure, beat and
 * tick, alters one part and converts back to ticks; a relative tick step works on the tick count
 * directly. SetMeasure, SetBeat and SetTick leave the fields alone, and Refresh writes them, so
 * the caller decides whether typed text is replaced.
 */
#include "widgets/CPositionEdit.h"

#include "player/client/COMPSDoc.h"

#include <QLineEdit>

#include <algorithm>

namespace widgets {

namespace {

constexpr LONG kMeasureLimit = 10000;
constexpr LONG kLastMeasure = kMeasureLimit - 1;

} // namespace

CPositionEdit::CPositionEdit(pluginclients::COMPSDoc* owner, LONG ticks)
    : m_owner(owner), m_position(std::max<LONG>(0, ticks)) {}

bool CPositionEdit::ToMusical(LONG ticks, Musical& at) const {
  DWORD measure = 0, beat = 0, tick = 0;
  if (!m_owner || !m_owner->TimeToMeasure(ticks, MPTIME_MUSIC, 0, measure, beat, tick)) return false;
  at = {static_cast<LONG>(measure), static_cast<LONG>(beat), static_cast<LONG>(tick)};
  return true;
}

bool CPositionEdit::ToTicks(LONG measure, LONG beat, LONG tick, LONG& ticks) const {
  LONGLONG time = 0;
  if (!m_owner || !m_owner->MeasureToTime(static_cast<DWORD>(measure), static_cast<DWORD>(beat),
                                          static_cast<DWORD>(tick), time, MPTIME_MUSIC, 0))
    return false;
  // A time before the start of the song is raised to 0, which keeps m_position from going
  // negative.
  ticks = static_cast<LONG>(std::max<LONGLONG>(0, time));
  return true;
}

// The setters return FALSE after a cut although m_position may have moved, so FALSE does not mean
// that the position is unchanged. If 9999:1:000 itself cannot be converted, the old position
// stays.
bool CPositionEdit::CutAtMeasureLimit(LONG measure) {
  if (measure < kMeasureLimit) return false;
  LONG last = 0;
  if (ToTicks(kLastMeasure, 1, 0, last)) m_position = last;
  return true;
}

void CPositionEdit::Refresh() {
  Musical at;
  if (!ToMusical(m_position, at)) return;
  // Writing a field runs its change handling, which reads back the same position.
  const LONG position = m_position;
  if (m_fields[kMeasureField]) m_fields[kMeasureField]->setText(QString::asprintf("%04ld", static_cast<long>(at.measure)));
  if (m_fields[kBeatField]) m_fields[kBeatField]->setText(QString::asprintf("%02ld", static_cast<long>(at.beat)));
  if (m_fields[kTickField]) m_fields[kTickField]->setText(QString::asprintf("%03ld", static_cast<long>(at.tick)));
  // A change handler may have moved m_position: writing measure 10000, for example, can cut it to
  // 9999:1:000. The saved value undoes that, and the texts all come from the split made before the
  // first write.
  m_position = position;
}

BOOL CPositionEdit::SetMeasure(LONG value, bool relative) {
  Musical at;
  if (Refused(value) || !ToMusical(m_position, at)) return FALSE;
  const LONG measure = relative ? at.measure + value : value;
  // Stepping down from measure 1 gives 0, which goes to the start of the song and drops the beat
  // and tick.
  if (measure <= 0) {
    m_position = 0;
    return TRUE;
  }
  if (CutAtMeasureLimit(measure)) return FALSE;
  // The meter is the one the new measure starts with: a beat past it would otherwise count
  // into the next measure and be judged by that measure's meter.
  LONG ticks = 0;
  pluginclients::MeterInfo meter;
  if (!ToTicks(measure, 1, 0, ticks) || !m_owner->GetMeterAt(ticks, meter)) return FALSE;
  // Beat 4 carried into a measure of three beats becomes beat 1; the tick is kept.
  const LONG beat = at.beat > static_cast<LONG>(meter.numerator) ? 1 : at.beat;
  if (!ToTicks(measure, beat, at.tick, ticks)) return FALSE;
  m_position = ticks;
  return TRUE;
}

BOOL CPositionEdit::SetBeat(LONG value, bool relative) {
  Musical at;
  if (Refused(value) || !ToMusical(m_position, at)) return FALSE;
  if (CutAtMeasureLimit(at.measure)) return FALSE;
  LONG beat = relative ? at.beat + value : std::max<LONG>(1, value);
  // A relative step may take the beat below 1 to reach the previous measure. Measure 1 has none
  // before it, so there the beat stops at 1.
  if (relative && at.measure <= 1 && beat < 1) beat = 1;
  LONG ticks = 0;
  if (!ToTicks(at.measure, beat, at.tick, ticks)) return FALSE;
  m_position = ticks;
  return TRUE;
}

BOOL CPositionEdit::SetTick(LONG value, bool relative) {
  Musical at;
  if (Refused(value) || !ToMusical(m_position, at)) return FALSE;
  if (!relative) {
    if (CutAtMeasureLimit(at.measure)) return FALSE;
    LONG ticks = 0;
    if (!ToTicks(at.measure, at.beat, value, ticks)) return FALSE;
    m_position = ticks;
    return TRUE;
  }
  LONG position = std::max<LONG>(0, m_position + value);
  // A step that lands on the same tick within its beat moves on one tick at a time.
  Musical landed;
  // From tick 0, a step of 960 over a beat of 960 ticks lands on tick 0 again, so the position
  // goes on to tick 1.
  while (ToMusical(position, landed) && landed.tick == at.tick) {
    if (value != 0)
      ++position;
    else if (position > 0)
      --position;
    else
      break;
  }
  m_position = position;
  return TRUE;
}

BOOL CPositionEdit::SetField(PositionField field, LONG value, bool relative) {
  switch (field) {
    case kMeasureField: return SetMeasure(value, relative);
    case kBeatField: return SetBeat(value, relative);
    case kTickField: return SetTick(value, relative);
  }
  return FALSE;
}

void CPositionEdit::SetPosition(LONG ticks) {
  m_position = std::max<LONG>(0, ticks);
  Refresh();
}

} // namespace widgets
