// ChordFormModel: connection, scanning the song and following the position.
#include "plugins/chordform/ChordFormModel.h"

#include "plugins/chordform/ChordEvents.h"
#include "plugins/chordform/ChordNames.h"
#include "plugins/chordform/ProjectValues.h"
#include "pluginsdk/CMPLockScope.h"

namespace chordform {

namespace {

constexpr std::int64_t kUnitsPerMs = 10000;  // 100-ns units

// The 16-byte record of MPPARAM_POSITION.
struct PositionRecord {
  LONGLONG time;
  DWORD format;
  DWORD reserved;
};
static_assert(sizeof(PositionRecord) == 16);

} // namespace

void ChordFormModel::Connect(IMPTimeConvert* timeConvert, IMPSongData* songData,
                             IMPParameters* parameters, bool resetCapo, bool readProjectValues,
                             bool songFormsOption, int offsetMs) {
  m_timeConvert = timeConvert;
  m_songData = songData;
  m_parameters = parameters;
  LONG transposition = m_state.transposition;
  if (m_parameters)
    m_parameters->MPGetParameter(MPPARAM_TRANSPOSE, 0, nullptr, sizeof transposition, &transposition);

  bool high = m_state.high;
  std::int32_t capoSetting = resetCapo ? kUnknownCapo : m_state.capoSetting;
  // A stored capo wins even over resetCapo. Without one, kUnknownCapo stays and TakeDefaultCapo
  // later replaces it with the song's capo.
  if (readProjectValues) {
    if (const auto stored = ReadHighPosition(m_parameters)) high = *stored;
    if (const auto stored = ReadCapo(m_parameters)) capoSetting = *stored;
  }

  m_checkpoints.Clear();
  // The state is replaced whole, so the values to carry over were taken into locals first.
  m_state = ChordFormState{};
  m_state.capoSetting = capoSetting;
  m_state.transposition = transposition;
  m_state.high = high;
  m_state.ResetSlots();
  m_state.dirty = kDirtyAll;

  ScanSong(songFormsOption);
  // Storing waits for the scan, because only there may kUnknownCapo have become a real fret.
  StoreHighPosition();
  StoreCapo();
  // Set before FollowTime, whose position already includes the offset: 50 ms becomes 500000 units.
  m_offset = static_cast<std::int64_t>(offsetMs) * kUnitsPerMs;
  FollowTime();
}

void ChordFormModel::Disconnect() {
  m_timeConvert = nullptr;
  m_songData = nullptr;
  m_parameters = nullptr;
  m_reader.Clear();
  m_checkpoints.Clear();
  m_firstChordTime = kNoTime;
  // The choices of capo and high forms survive a reconnection.
  ChordFormState reset;
  reset.capoSetting = m_state.capoSetting;
  reset.transposition = m_state.transposition;
  reset.high = m_state.high;
  m_state = reset;
  m_state.ResetSlots();
  m_state.dirty = kDirtyAll;
}

void ChordFormModel::FollowTime() {
  std::int64_t position = ReadPosition();
  // Before a first chord near the start, that chord is already shown.
  if (m_firstChordTime != kNoTime && position < m_firstChordTime) position = m_firstChordTime;
  // An unreadable position is kNoTime. It was raised to the first chord's time if there is one;
  // otherwise it lies before every slot and counts as a move back.
  const bool back = position < m_state.Now().time;
  // A move back empties the slots and rewinds the reader, since slots can only be filled forward.
  // This must come before the search for a place, which needs the ID of the block just found.
  if (back && !FindChordBlock()) return;
  // A place kept ahead of the reading and not beyond the position saves reading up to it: the
  // reading from there gives the same slots.
  const ChordCheckpoint* place = back || position >= m_state.Next().time
                                     ? m_checkpoints.Before(position, m_reader.Where().id)
                                     : nullptr;
  // Going forward, a place helps only if it lies beyond the next slot. With the next chord at
  // 1920, a place at 1920 is passed over, as resuming there would skip nothing.
  if (place && (back || place->nextTime > m_state.Next().time)) {
    m_checkpoints.NoteRestart();
    // Reader and slots are restored as a pair: the slots hold what had been read when the reader
    // stood at that place, so restoring one alone would lose or repeat events.
    m_reader.ResumeAt(place->reader);
    m_state.RestorePipeline(place->pipeline);
  } else if (back) {
    m_checkpoints.NoteRestart();
    pluginsdk::CMPLockScope lock(m_songData, 0, nullptr);
    if (lock.IsOpen()) ReadOne();
  }
  AdvanceTo(position);
}

std::int64_t ChordFormModel::ReadPosition() {
  if (!m_parameters || !m_timeConvert) return kNoTime;
  PositionRecord record{0, MPTIME_REFERENCE, 0};
  if (FAILED(m_parameters->MPGetParameter(MPPARAM_POSITION, 0, nullptr, sizeof record, &record)))
    return kNoTime;
  LONGLONG music = 0;
  // The offset is added in reference time, before the conversion to ticks, so the display runs
  // ahead by the same number of milliseconds at any tempo.
  if (FAILED(m_timeConvert->MPConvertTime(record.time + m_offset, MPTIME_REFERENCE, 0, &music,
                                          MPTIME_MUSIC, 0)))
    return kNoTime;
  return music;
}

void ChordFormModel::AdvanceTo(std::int64_t position) {
  // The end slot's time is never reached, so the reading below always stops.
  if (position >= kEndTime) position = kEndTime - 1;
  m_state.MoveNowKeyCursor(position);
  if (!m_state.Now().keys.CursorOnLast()) return;  // a key change before the next chord
  if (position < m_state.Next().time) return;
  // Ticks that stay before the next chord have returned by now, so the song is locked only when
  // events must be read.
  pluginsdk::CMPLockScope lock(m_songData, 0, nullptr);
  if (!lock.IsOpen()) return;
  do {
    ReadToChordOrForm();
    m_checkpoints.NoteChordRead(m_state, m_reader);
  } while (m_state.Next().time <= position);
  // The loop may have moved another slot into Now, and its key cursor has not been set for this
  // position yet.
  m_state.MoveNowKeyCursor(position);
}

// Empties the slots even when no block is found, so none keeps a chord from an earlier reading.
bool ChordFormModel::FindChordBlock() {
  m_state.ResetSlots();
  return m_reader.Find(m_songData);
}

std::int64_t ChordFormModel::ChordLimit() {
  // Beat 2 of the measure after the song's first.
  if (!m_timeConvert) return 0;
  DWORD measure = 0, beat = 0, tick = 0;
  // On failure the limit is 0, so a chord at time 0 or later does not count as an early first
  // chord.
  if (FAILED(m_timeConvert->MPTimeToMeasure(0, MPTIME_MUSIC, 0, &measure, &beat, &tick))) return 0;
  DWORD next = measure + 1;
  if (next == 0) next = 1;
  LONGLONG limit = 0;
  if (FAILED(m_timeConvert->MPMeasureToTime(next, 2, 0, &limit, MPTIME_MUSIC, 0))) return 0;
  return limit;
}

void ChordFormModel::ScanSong(bool songFormsOption) {
  m_firstChordTime = kNoTime;
  bool found = false;
  bool forms = false;
  if (FindChordBlock()) {
    const std::int64_t limit = ChordLimit();
    pluginsdk::CMPLockScope lock(m_songData, 0, nullptr);
    if (lock.IsOpen()) {
      // The song's capo information counts only before its first chord.
      m_takeCapoInfo = true;
      // A chord is read into the work slot and shows up in Next only after a later chord or form,
      // or the end, has been read. The loop therefore reads past the first chord before it sees
      // it.
      for (;;) {
        ReadToChordOrForm();
        if (m_state.Next().Has(kSlotChord)) {
          found = true;
          break;
        }
        if (m_state.Next().time == kEndTime) break;
      }
      m_takeCapoInfo = false;
      if (found) {
        // Done while the first chord is still in Next, because the suggested capo comes from that
        // slot's key.
        TakeDefaultCapo();
        NoteFirstChord(limit);
        const auto hasForms = [&] {
          return m_state.Next().Has(kSlotChord) && m_state.Next().Has(kSlotSongForm);
        };
        forms = hasForms();
        // Reads on until one slot holds both a chord and a form, that is, both at the same time. A
        // song without such a slot is read to its end.
        while (!forms && m_state.Next().time != kEndTime) {
          ReadToChordOrForm();
          if (m_state.Next().Has(kSlotChord)) NoteFirstChord(limit);
          forms = hasForms();
        }
      }
    }
  }
  if (!found) TakeDefaultCapo();
  m_state.songFormsAvailable = forms && songFormsOption;
  m_state.active = found;
  // Derived only now, since it depends on the capo, the song's capo and songFormsAvailable set
  // above.
  m_state.DeriveUseSongForms();
  // The scan has left the slots far into the song, so they are filled again from the start.
  Prime();
}

void ChordFormModel::NoteFirstChord(std::int64_t limit) {
  if (m_firstChordTime == kNoTime && m_state.Next().time < limit)
    m_firstChordTime = m_state.Next().time;
}

void ChordFormModel::TakeDefaultCapo() {
  if (m_state.songCapo == kUnknownCapo)
    m_state.songCapo = SuggestedCapo(m_state.Next().keys.Last().key);
  // The setting is kept within an octave: a song capo of 14 gives 2.
  if (m_state.capoSetting == kUnknownCapo) m_state.capoSetting = m_state.songCapo % 12;
  m_state.capo = m_state.high ? 0 : m_state.capoSetting;
  m_state.dirty |= kDirtyCapo | kDirtyPlay;
}

void ChordFormModel::Prime() {
  if (!FindChordBlock()) return;
  pluginsdk::CMPLockScope lock(m_songData, 0, nullptr);
  if (!lock.IsOpen()) return;
  ReadOne();
  m_state.MoveNowKeyCursor(m_firstChordTime);
  // Without an early first chord the time is kNoTime and this returns. Otherwise reading goes on
  // until that chord is in Now: with chords at 0, 1920 and 3840, reading the one at 3840 puts 0 in
  // Now and 1920 in Next.
  if (m_state.Next().time > m_firstChordTime) return;
  while (m_state.Next().time <= m_firstChordTime) ReadToChordOrForm();
  m_state.MoveNowKeyCursor(m_firstChordTime);
}

ChordFormModel::Read ChordFormModel::ReadOne() {
  tagMPEVENT event;
  std::int64_t time = 0;
  if (!m_reader.Next(event, time)) return Read::End;
  Read result = Read::Other;
  const ChordEvent parsed =
      (event.eStatus & MPEVENT_LONG_MASK) ? ReadChordEvent(event.pData, event.dwSize) : ChordEvent{};
  switch (parsed.kind) {
    case ChordEventKind::Key: {
      chords::KeySignature key;
      chords::DecodeKeyEvent(key, parsed.body, parsed.bodySize);
      m_state.TakeKey(time, key);
      break;
    }
    case ChordEventKind::Chord:
      m_state.TakeChord(time, parsed.body, parsed.bodySize);
      // Turned off as soon as the chord is read, because the scan loop notices the chord only
      // later and capo information in between must not count.
      m_takeCapoInfo = false;
      result = Read::ChordOrForm;
      break;
    case ChordEventKind::SongForm:
      m_state.TakeSongForm(time, parsed.formPairs);
      result = Read::ChordOrForm;
      break;
    case ChordEventKind::CapoInfo:
      // The first capo information wins; later ones find songCapo already set.
      if (m_takeCapoInfo && m_state.songCapo == kUnknownCapo) {
        m_state.infoValue = parsed.infoValue;
        m_state.infoFlag = parsed.infoFlag;
        m_state.songCapo = parsed.songCapo;
      }
      break;
    case ChordEventKind::Other:
      break;
  }
  // Released last, because parsed.body points into the event's data.
  ClearMPEvent(event);
  return result;
}

void ChordFormModel::ReadToChordOrForm() {
  for (;;) {
    const Read read = ReadOne();
    if (read == Read::ChordOrForm) return;
    if (read == Read::End) {
      // Repeated calls at the end are expected: the first may move the last chord into Next, and
      // the second then puts the end slot there, which stops the callers' loops.
      m_state.TakeEndOfEvents();
      return;
    }
  }
}

} // namespace chordform
