// Playback of a loaded style section: the per-tick render loop, the note slots, the
// retrigger rules at chord changes and the set-up events at play start.
#include "plugins/arranger/styles/CStylePlayer.h"

#include "plugins/arranger/styles/StyleTransposition.h"

#include <algorithm>

namespace arranger {

namespace {

constexpr BYTE kExpressionController = 11;
// MIDI portamento control: its value names the key from which the next note on the channel glides.
constexpr BYTE kPortamentoControl = 84;
constexpr BYTE kReleaseVelocity = 64;

// The root sits in the top byte and the type in the byte below: 0x05020000 gives root 5 and type
// 2. kNoChordKnown has zero in both, so it reads as root 0, type 0.
int StylePlayerPlayChordRoot(std::uint32_t chord) { return static_cast<int>(chord >> 24 & 0xFF); }
int ChordType(std::uint32_t chord) { return static_cast<int>(chord >> 16 & 0xFF); }

bool IsExpression(const tagMPEVENT& event) {
  return event.eStatus == MPCNTRL_CHNG && event.byPost1 == kExpressionController;
}

} // namespace

void CStylePlayer::OnChordChange(DWORD) {}

// An override that knows the song's chords fills in these four. With the values set here no change
// is pending, because Render takes a next chord time of 0 as none.
void CStylePlayer::QueryChord(DWORD) {
  m_chord = kNoChordKnown;
  m_nextChord = kNoChordKnown;
  m_chordStart = 0;
  m_nextChordTime = 0;
}

void CStylePlayer::Output(IMPEventList* sink, const tagMPEVENT& event) {
  if (sink) sink->MPInsertEvent(0, &event);
}

void CStylePlayer::OnPlayStart(DWORD, IMPEventList*) {}

bool CStylePlayer::IsFirstBlock() { return true; }

// Works with the chord in force now, so Render calls OnChordChange before Retrigger. FALSE means
// the part has no note to play.
BOOL CStylePlayer::TransposeNote(int note, int part, BOOL rootPlacement, int* out) const {
  if (part < 0 || part >= 16 || !out) return FALSE;
  return TransposeStyleNote(m_tables[part], m_chord, note, rootPlacement != 0, out) ? TRUE : FALSE;
}

// Points each part at its first event at or after `position`, which relies on the lists being
// sorted by time. The countdown is the distance to it: an event at 480 seen from 100 gives 380.
// Render subtracts one before testing, so a countdown of 0 fires on the first tick rendered.
void CStylePlayer::ResetCursors(DWORD position) {
  for (int part = 0; part < 16; ++part) {
    const StyleEventList& list = m_pattern[part];
    std::size_t at = 0;
    while (at < list.size() && list[at].event.rtTime < position) ++at;
    m_hasCursor[part] = at < list.size();
    m_cursor[part] = at;
    m_countdown[part] = m_hasCursor[part] ? static_cast<int>(list[at].event.rtTime - position) : 0;
  }
}

void CStylePlayer::Play(DWORD time, IMPEventList* sink, BOOL sendSetup, BOOL fullSetup) {
  OnPlayStart(time, sink);
  // The slots are cleared without note offs, so notes still sounding must be ended with Stop
  // beforehand.
  for (SoundingNote& slot : m_slots) slot = SoundingNote{};
  // The song time is folded into the section: with top 3840, length 3840 and time 9600, playback
  // enters at 5760 % 3840 = 1920.
  ResetCursors(m_sectionClock && time > m_timeTop ? (time - m_timeTop) % m_sectionClock : 0);
  // The chord is taken at the section's top, not at `time`. A start further in needs a silent
  // Render over the ticks between to catch up with the chord changes.
  QueryChord(m_timeTop);
  if (!sendSetup) return;
  const bool first = IsFirstBlock();
  for (const StyleEventList& list : m_setup)
    for (const StylePlayerEvent& stored : list) {
      const tagMPEVENT& event = stored.event;
      const bool expression = IsExpression(event);
      if (!fullSetup && !expression) continue;
      if (event.eStatus == MPSYS_EX1 && IsSystemModeMessage(stored.data)) continue;
      // With top 3840 and a start at 3900, a set-up event at 10 falls on 3850 and is left out.
      // Expression events pass whatever their time, and what is sent is stamped with `time`.
      if (first && !expression && m_timeTop + event.rtTime < time) continue;
      if (!first && !expression) continue;
      SendStored(sink, stored, time);
    }
}

void CStylePlayer::SendStored(IMPEventList* sink, const StylePlayerEvent& stored, DWORD tick) {
  tagMPEVENT event = stored.event;
  event.rtTime = tick;
  // Stored events keep pData null, so the copy is pointed at the stored bytes here. The pointer
  // holds only while the lists stay unchanged.
  if (event.eStatus & MPEVENT_LONG_MASK) {
    event.dwSize = static_cast<DWORD>(stored.data.size());
    event.pData = const_cast<BYTE*>(stored.data.data()); // the sink copies it
  }
  Output(sink, event);
}

tagMPEVENT CStylePlayer::PartEvent(_MPEVENT_TYPE kind, int part, DWORD tick) const {
  tagMPEVENT event{};
  // The map may hold 16 or more; the port and track tables have no entry for that, so both become
  // 0.
  const int destination = m_channelMap[part];
  event.eStatus = kind;
  event.dwCh = static_cast<DWORD>(destination);
  event.dwPortID = destination < 16 ? m_portIds[destination] : 0;
  event.dwTrackID = destination < 16 ? m_trackIds[destination] : 0;
  event.rtTime = tick;
  return event;
}

void CStylePlayer::SendNote(IMPEventList* sink, _MPEVENT_TYPE kind, int part, int note, int velocity, DWORD tick) {
  tagMPEVENT event = PartEvent(kind, part, tick);
  event.byPost1 = static_cast<BYTE>(note);
  event.byPost2 = static_cast<BYTE>(velocity);
  // A note on carries its release velocity in the third byte; for a note off the callers pass it
  // as `velocity`.
  event.byPost3 = kind == MPNOTE_ON ? kReleaseVelocity : 0;
  Output(sink, event);
}

void CStylePlayer::Render(DWORD from, DWORD to, IMPEventList* sink, BOOL output) {
  if (m_sectionClock == 0) return;
  // The 64-bit counter lets the loop end even when `to` is the largest DWORD.
  for (std::uint64_t tick = from; tick <= to; ++tick) {
    const auto t = static_cast<DWORD>(tick);
    if (output) {
      // Ends come before starts, so a slot freed on this tick can be reused on it. A note of
      // length 3 started at tick 100 counts down at 101, 102 and 103 and gets its note off at 103.
      for (SoundingNote& slot : m_slots) {
        if (!slot.velocity) continue;
        if (slot.remaining > 0) --slot.remaining;
        if (slot.remaining < 1) {
          SendNote(sink, MPNOTE_OFF, static_cast<int>(slot.part), slot.sounding, kReleaseVelocity, t);
          slot = SoundingNote{};
        }
      }
    }
    // The change comes after expired notes have ended, so they are not retriggered, and before new
    // events, so notes starting on this tick already follow the new chord.
    if (m_nextChordTime != 0 && m_nextChordTime == t) {
      OnChordChange(t);
      if (output) Retrigger(t, sink);
    }
    const DWORD p = t >= m_timeTop ? (t - m_timeTop) % m_sectionClock : 0;
    // Each repeat of the section starts again from the first event of every part.
    if (p == 0) ResetCursors(0);
    for (int part = 0; part < 16; ++part) {
      if (!m_hasCursor[part]) continue;
      const StyleEventList& list = m_pattern[part];
      --m_countdown[part];
      // Loops because several events can share a tick. After an event at p = 10, a next one also
      // at 10 gets countdown -1 and follows at once; one at 13 gets 2 and drops below 0 at 13.
      while (m_hasCursor[part] && m_countdown[part] < 0) {
        const StylePlayerEvent& stored = list[m_cursor[part]++];
        if (m_cursor[part] < list.size())
          m_countdown[part] = static_cast<int>(list[m_cursor[part]].event.rtTime) - static_cast<int>(p) - 1;
        else
          m_hasCursor[part] = false;
        // A silent run still moves the cursors and the chord, so a later audible run continues
        // from the right place.
        if (!output) continue;
        const tagMPEVENT& event = stored.event;
        // Notes are tested against the chord by TransposeNote and short events by the part's
        // table; long data goes out under any chord.
        if (event.eStatus == MPNOTE_ON) {
          StartNote(t, part, stored, sink);
        } else if (event.eStatus & MPEVENT_LONG_MASK) {
          SendStored(sink, stored, t);
        } else if (m_tables[part].PlaysWith(StylePlayerPlayChordRoot(m_chord), ChordType(m_chord))) {
          SendStored(sink, stored, t);
        }
      }
    }
  }
}

// Claims the first free slot; when all are taken the note is not played, so no note on goes out
// without a slot to end it.
void CStylePlayer::StartNote(DWORD tick, int part, const StylePlayerEvent& stored, IMPEventList* sink) {
  // Both ends count: a chord starting at 1920 gives root placement from 1920 to 2401.
  const bool placement = m_chordStart <= tick && tick <= m_chordStart + kRootPlacementTicks;
  int note = 0;
  if (!TransposeNote(stored.event.byPost1, part, placement, &note)) return;
  for (SoundingNote& slot : m_slots) {
    if (slot.velocity) continue;
    // A stored length of 0 or less becomes one tick, so the note off falls on the tick after the
    // note on.
    slot.remaining = static_cast<std::uint32_t>(std::max<LONG>(1, stored.event.lLength));
    slot.pattern = stored.event.byPost1;
    slot.sounding = static_cast<std::uint8_t>(note);
    slot.velocity = stored.event.byPost2;
    slot.part = static_cast<std::uint32_t>(part);
    SendNote(sink, MPNOTE_ON, part, note, slot.velocity, tick);
    return;
  }
}

// Moves or ends the sounding notes according to each part's retrigger rule. `remaining` is left
// alone, so a moved note still ends when the original would have.
void CStylePlayer::Retrigger(DWORD tick, IMPEventList* sink) {
  const int root = StylePlayerPlayChordRoot(m_chord);
  for (SoundingNote& slot : m_slots) {
    if (!slot.velocity) continue;
    const int part = static_cast<int>(slot.part);
    const StylePartTable& table = m_tables[part];
    if (table.table == 0) continue;
    // Names the old key as the start of the glide, so it has to go out before the new note on.
    auto glide = [&] {
      tagMPEVENT event = PartEvent(MPCNTRL_CHNG, part, tick);
      event.byPost1 = kPortamentoControl;
      event.byPost2 = slot.sounding;
      Output(sink, event);
    };
    auto noteOff = [&](int note) { SendNote(sink, MPNOTE_OFF, part, note, kReleaseVelocity, tick); };
    auto noteOn = [&](int note) { SendNote(sink, MPNOTE_ON, part, note, slot.velocity, tick); };
    int moved = 0;
    switch (table.retrigger) {
      case 1: // pitch shift
        if (!TransposeNote(slot.pattern, part, FALSE, &moved)) {
          noteOff(slot.sounding);
          slot = SoundingNote{};
        } else if (moved != slot.sounding) {
          glide();
          noteOff(slot.sounding);
          noteOn(moved);
          slot.sounding = static_cast<std::uint8_t>(moved);
        }
        break;
      case 2: // pitch shift to root
        if (!TransposeNote(slot.sounding, part, FALSE, &moved)) {
          noteOff(slot.sounding);
          slot = SoundingNote{};
          break;
        }
        // Keeps the octave of the sounding note and swaps in the chord root: 64 with root 5 gives
        // 5 + 12 * 5 = 65. The new note starts before the old one ends, so the two overlap.
        moved = root + 12 * (slot.sounding / 12);
        if (moved != slot.sounding) {
          glide();
          noteOn(moved);
          noteOff(slot.sounding);
          slot.sounding = static_cast<std::uint8_t>(moved & 127);
        }
        break;
      case 3: // retrigger
        // The old note ends even if the pitch stays the same, so the note is struck again.
        noteOff(slot.sounding);
        if (!TransposeNote(slot.pattern, part, FALSE, &moved)) {
          slot = SoundingNote{};
        } else {
          noteOn(moved);
          slot.sounding = static_cast<std::uint8_t>(moved);
        }
        break;
      case 4: // retrigger to root
        noteOff(slot.sounding);
        if (!TransposeNote(slot.pattern, part, TRUE, &moved)) {
          slot = SoundingNote{};
        } else {
          // The transposed note supplies only the octave: 67 with root 2 gives 60 + 2 = 62.
          moved = (12 * (moved / 12) + root) & 127;
          noteOn(moved);
          slot.sounding = static_cast<std::uint8_t>(moved);
        }
        break;
      default: // stop
        noteOff(slot.sounding);
        slot = SoundingNote{};
        break;
    }
  }
}

// Note offs use the sounding pitch, not the pattern pitch, since that is the key the sink was
// given.
void CStylePlayer::Stop(DWORD time, IMPEventList* sink) {
  for (SoundingNote& slot : m_slots) {
    if (slot.velocity) SendNote(sink, MPNOTE_OFF, static_cast<int>(slot.part), slot.sounding, kReleaseVelocity, time);
    slot = SoundingNote{};
  }
}

} // namespace arranger
