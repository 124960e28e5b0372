/*
 * Turns incoming events into song events for as long as a recorder object lives: construction
 * opens the undo step and prepares the tracks, destruction tidies up and closes it. An event goes
 * from RecordEvent or RecordEventMulti through TargetFor, which picks a Take, to RecordRealtime or
 * RecordStep, which write through WriteEvent. A note waits in m_open from its note-on and is
 * written after release. The Replace and Punch variants wrap this path with muting, range erasing
 * or time filtering and share the base's entries.
 */
#include "engine/transport/CRecorder.h"

#include "engine/transport/PlayerEvent.h"
#include "engine/transport/TrackErase.h"

#include "song/CTrack.h"
#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"

#include <algorithm>

namespace transport {
namespace {

using song::Position;

constexpr char kRecorderRecordStepName[] = "Record";
constexpr std::uint32_t kMarked = 1;

// Pairs a note-off with its note-on: key number, port and channel must agree, while time and
// velocity are ignored. The same key on two channels therefore counts as two notes.
bool SameKey(const tagMPEVENT& a, const tagMPEVENT& b) {
  return a.byPost1 == b.byPost1 && a.dwPortID == b.dwPortID && a.dwCh == b.dwCh;
}

} // namespace

// The returned object is already at work: its constructor has tried to open the undo step, and
// depending on the type has muted old blocks or erased the punch range. Recording ends when the
// caller destroys it.
std::unique_ptr<CRecorder> CRecorder::Create(song::CVelmoDoc& doc, std::uint32_t mode,
                                             std::uint32_t type) {
  if (mode == 0 && type == 0) return std::make_unique<CRealtimeOverdubRecorder>(doc);
  if (mode == 0 && type == 1) return std::make_unique<CRealtimeReplaceRecorder>(doc);
  if (mode == 0 && type == 2) return std::make_unique<CRealtimePunchRecorder>(doc);
  if (mode == 1 && type == 0) return std::make_unique<CStepOverdubRecorder>(doc);
  if (mode == 1 && type == 1) return std::make_unique<CStepReplaceRecorder>(doc);
  if (mode == 1 && type == 2) return std::make_unique<CStepPunchRecorder>(doc);
  return nullptr;
}

// The first track is refused even if its record switch is set, and a null position gives false
// without asking the document. A nonzero extWords[1] counts as armed.
bool CRecorder::IsArmedMidiTrack(const song::CVelmoDoc& doc, Position track) {
  const song::CTrack* t = track ? doc.GetTrack(track) : nullptr;
  return t && track != doc.GetFirstTrackPosition() && t->Info().kind == song::kTrackKindMidi &&
         t->Info().extWords[1] != 0;
}

CRecorder::CRecorder(song::CVelmoDoc& doc) : m_doc(doc) {
  const Position current = doc.CurrentTrack();
  if (IsArmedMidiTrack(doc, current)) {
    const song::SongTrackInfo& info = doc.GetTrack(current)->Info();
    m_target = {current, nullptr, info.port, info.channel, true};
  }
  // The loop points are copied once, so moving the loop during a take does not change how held
  // notes are closed.
  m_loopStart = doc.Player().loop.start;
  m_loopEnd = doc.Player().loop.end;
  // The current track can end up both here and in m_target. These are separate entries with
  // separate blocks, so keyboard events and plug-in events for one track are collected apart.
  for (Position p = doc.GetFirstTrackPosition(); p; p = p->next) {
    if (!IsArmedMidiTrack(doc, p)) continue;
    const song::SongTrackInfo& info = doc.GetTrack(p)->Info();
    m_armed.push_back({p, nullptr, info.port, info.channel, true});
  }
  // Opened before the derived constructors run their bodies, so that their muting and erasing come
  // after it. The result is kept because only a step opened here may be closed here.
  m_undoOpen = doc.BeginUndo(kRecorderRecordStepName);
}

// Derived destructors run first, so the erasing and unmuting of the Replace recorders happen
// before the undo step closes. Notes still waiting for a release are dropped unwritten.
CRecorder::~CRecorder() {
  m_open.clear();
  if (m_undoOpen) m_doc.EndUndo(true);
}

// Visits the target first, then the takes, then the armed list. The target is skipped while it has
// no track, so callbacks can rely on a track being set when they are called.
template <class F>
void CRecorder::ForEachEntry(F f) {
  if (m_target.track) f(m_target);
  for (Take& t : m_takes) f(t);
  for (Take& t : m_armed) f(t);
}

void CRecorder::OnCurrentTrackChanged(Position track) {
  // Choosing a track that is not armed changes nothing; recording goes on into the old target.
  if (track == m_target.track || !IsArmedMidiTrack(m_doc, track)) return;
  if (m_target.track) m_takes.push_back({m_target.track, m_target.block, m_target.port, m_target.channel, false});
  const song::SongTrackInfo& info = m_doc.GetTrack(track)->Info();
  // The block starts out null even if this track was the target earlier, so coming back to a track
  // begins a new block rather than extending the former one.
  m_target = {track, nullptr, info.port, info.channel, true};
}

// The target is a member and cannot be removed like a list entry. With a null `newTrack` it stays
// behind without a track, and TargetFor then drops keyboard events until an armed track becomes
// current.
void CRecorder::ReplaceTrack(Position oldTrack, Position newTrack) {
  const auto move = [&](Take& t) {
    if (t.track != oldTrack) return;
    t.track = newTrack;
    // A block position belongs to its track, so it must not outlive it.
    if (!newTrack) t.block = nullptr;
  };
  ForEachEntry(move);
  const auto gone = [](const Take& t) { return t.track == nullptr; };
  m_takes.erase(std::remove_if(m_takes.begin(), m_takes.end(), gone), m_takes.end());
  m_armed.erase(std::remove_if(m_armed.begin(), m_armed.end(), gone), m_armed.end());
}

void CRecorder::MoveTrackPosition(Position oldTrack, Position oldBlock, Position newTrack,
                                  Position newBlock) {
  ForEachEntry([&](Take& t) {
    if (t.track != oldTrack || t.block != oldBlock) return;
    // The entry keeps its track here and loses just the block, so the next event that needs one
    // makes a new block through EnsureBlock.
    if (!newBlock || !newTrack) {
      t.block = nullptr;
      return;
    }
    const song::SongTrackInfo& info = m_doc.GetTrack(newTrack)->Info();
    // Port and channel are read again from the new track, since TargetFor matches plug-in events
    // by them. The armed flag stays with the entry.
    t = {newTrack, newBlock, info.port, info.channel, t.armed};
  });
}

CRecorder::Take* CRecorder::TargetFor(const tagMPEVENT& event, bool multi) {
  if (!multi) return m_target.track ? &m_target : nullptr;
  // A track ID decides alone: if that track has no armed entry, the event is dropped and port and
  // channel are not tried.
  if (event.dwTrackID != 0) {
    const Position track = song::PositionHandles::Resolve(event.dwTrackID);
    for (Take& t : m_armed)
      if (t.track == track) return &t;
    return nullptr;
  }
  // The first match in track order wins. An entry on port 0, channel 16 takes every event of port
  // 0, while one on port 0, channel 3 takes channel 3 and events whose own channel is above 15.
  for (Take& t : m_armed) {
    const bool channelMatches = t.channel > 15 || event.dwCh > 15 ||
                                static_cast<std::uint32_t>(t.channel) == event.dwCh;
    if (static_cast<std::uint32_t>(t.port) == event.dwPortID && channelMatches) return &t;
  }
  return nullptr;
}

// Blocks are made lazily, so a track that receives no events gets no empty block. An event in
// measure 5 gives a block from the start of measure 5 to the start of measure 6.
bool CRecorder::EnsureBlock(Take& take, std::int32_t tick) {
  if (take.block) return true;
  // The block starts at the measure of the event, never inside measure 1; adding the events
  // grows it back to where they lie.
  const std::int32_t measure = std::max(2, m_doc.TickToMeasure(tick).measure);
  song::SongBlockInfo info;
  info.start = m_doc.MeasureToTick({measure, 1, 0});
  info.end = m_doc.MeasureToTick({measure + 1, 1, 0});
  take.block = m_doc.InsertBlock(take.track, info, false, 0);
  return take.block != nullptr;
}

bool CRecorder::WriteEvent(Take& take, const song::SongEventData& data) {
  // The transport thread reads the song under the shared lock meanwhile.
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  return m_doc.AddEventGrowBlock(take.track, take.block, data, false);
}

// Other events are written at once, but a note-on is only remembered, because its length is
// unknown until the matching note-off arrives.
bool CRecorder::RecordRealtime(Take& take, const tagMPEVENT& event) {
  const auto tick = static_cast<std::int32_t>(event.rtTime);
  if (IsNoteOn(event)) {
    // Making the block now means a note that cannot get one is refused at its note-on and leaves
    // nothing in m_open.
    if (!EnsureBlock(take, tick)) return false;
    const bool inLoop = m_loopStart != m_loopEnd && tick < m_loopEnd;
    m_open.push_back({event, &take, inLoop ? m_loopEnd : event.lLength});
    return true;
  }
  if (IsNoteOff(event)) {
    // The oldest matching note is closed first, so a key struck twice before its releases pairs in
    // playing order. A note-off without a partner, such as one for a key pressed before recording
    // began, is dropped.
    const auto it = std::find_if(m_open.begin(), m_open.end(),
                                 [&](const OpenNote& n) { return SameKey(n.event, event); });
    if (it == m_open.end()) return false;
    const OpenNote on = *it;
    m_open.erase(it);
    const auto onTick = static_cast<std::int32_t>(on.event.rtTime);
    std::int32_t length = tick - onTick;
    // With a loop from 0 to 3840, a note struck at 3000 and released at 500 after the wrap gives
    // -2500. It is ended at the loop end instead, with length 840.
    if (length < 0) length = on.fallbackEnd - onTick;  // released after a loop wrap
    song::SongEventData d;
    d.time = onTick;
    d.type = MPNOTE_ON;
    d.channel = on.event.dwCh;
    d.data[0] = on.event.byPost1;
    d.data[1] = on.event.byPost2;
    d.data[2] = event.byPost2;
    // Note-on and note-off on the same tick still give a note of length 1.
    d.length = std::max(1, length);
    return WriteEvent(*on.take, d);
  }
  if (!EnsureBlock(take, tick)) return false;
  song::SongEventData d;
  d.time = tick;
  d.type = event.eStatus;
  d.channel = event.dwCh;
  // System exclusive data goes by pointer and size; other events carry their values in the four
  // data bytes.
  if (event.eStatus == MPSYS_EX1) {
    d.longSize = event.dwSize;
    d.longData = event.pData;
  } else {
    d.data[0] = event.byPost1;
    d.data[1] = event.byPost2;
    d.data[2] = event.byPost3;
    d.data[3] = event.byPost4;
  }
  return WriteEvent(take, d);
}

bool CRecorder::RecordEvent(const tagMPEVENT& event) {
  Take* take = TargetFor(event, false);
  return take && RecordRealtime(*take, event);
}

bool CRecorder::RecordEventMulti(const tagMPEVENT& event) {
  Take* take = TargetFor(event, true);
  return take && RecordRealtime(*take, event);
}

// Collects a chord and writes it when the last key is up. Three keys pressed together at step 1920
// with the default palette become three notes at 1920 of length 960, and the step moves to 2880.
// Events other than notes are dropped.
bool CRecorder::RecordStep(Take& take, const tagMPEVENT& event) {
  if (IsNoteOn(event)) {
    if (!EnsureBlock(take, m_step)) return false;
    m_open.push_back({event, &take, 0});
    ++m_heldKeys;
    return true;
  }
  if (!IsNoteOff(event)) return false;
  // Released notes stay in m_open, marked as no longer held, because the chord is written as a
  // whole. The release velocity is saved for that moment.
  for (OpenNote& n : m_open) {
    if (n.held && SameKey(n.event, event)) {
      n.held = false;
      n.release = event.byPost2;
    }
  }
  if (m_heldKeys > 0) --m_heldKeys;
  // The empty check keeps a stray note-off from advancing the step without a chord.
  if (m_heldKeys > 0 || m_open.empty()) return true;
  bool ok = true;
  for (const OpenNote& n : m_open) {
    song::SongEventData d;
    d.time = m_step;
    d.type = MPNOTE_ON;
    d.channel = n.event.dwCh;
    d.data[0] = n.event.byPost1;
    d.data[1] = m_usePlayedVelocity ? n.event.byPost2 : m_palette.velocity;
    d.data[2] = m_usePlayedVelocity ? n.release : m_palette.release;
    d.length = std::max(1, m_palette.gate);
    // The write stands before `&& ok` so that one failed note does not keep the rest of the chord
    // from being written.
    ok = WriteEvent(*n.take, d) && ok;
  }
  m_open.clear();
  m_step += m_palette.step;
  // The song position follows the step, so the user sees where the next chord will go.
  m_doc.Services().LocateTo(m_step, 0);
  return ok;
}

// ---- Replace marking and erasing ----------------------------------------------------------

void CRecorder::MuteOldBlocks() {
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  const auto mark = [&](Position track, std::uint32_t value) {
    song::CTrack* t = m_doc.GetTrack(track);
    for (Position b = t->Blocks().GetHeadPosition(); b; b = b->next)
      m_doc.SetBlockMute(track, b, value);
  };
  if (m_target.track) mark(m_target.track, kMarked);
  for (const Take& t : m_armed) mark(t.track, kMarked);
  // The mark was set on whole tracks, so it is taken off again for blocks this recorder made.
  // Without this, a track change in mid-take would silence what was just recorded.
  ForEachEntry([&](Take& t) {
    if (t.block) m_doc.SetBlockMute(t.track, t.block, 0);
  });
}

void CRecorder::EraseReplacedRanges() {
  // Entries are copied first, so the erasing does not run while the live lists are being walked.
  std::vector<Take> recorded;
  ForEachEntry([&](Take& t) {
    if (t.block) recorded.push_back(t);
  });
  for (const Take& t : recorded) {
    const song::CBlock* block = m_doc.GetBlock(t.track, t.block);
    if (!block) continue;
    const song::MusicalPosition s = m_doc.TickToMeasure(block->Info().start);
    const song::MusicalPosition e = m_doc.TickToMeasure(block->Info().end);
    // The range is widened to whole measures. A block from beat 2 of measure 4 to beat 3 of
    // measure 6 erases measures 4 to 6; one ending exactly at the start of measure 6 erases only 4
    // and 5.
    const std::int32_t from = m_doc.MeasureToTick({s.measure, 1, 0});
    const bool endOnMeasure = e.beat == 1 && e.tick == 0;
    const std::int32_t to = m_doc.MeasureToTick({endOnMeasure ? e.measure : e.measure + 1, 1, 0});
    EraseTrackRange(m_doc, t.track, from, to, true);
  }
}

// Goes through all MIDI tracks instead of the entries, so marks are also lifted from tracks that
// have left the lists since they were set.
void CRecorder::ClearBlockParameters() {
  song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
  for (Position p = m_doc.GetFirstTrackPosition(); p; p = p->next) {
    song::CTrack* t = m_doc.GetTrack(p);
    if (t->Info().kind != song::kTrackKindMidi) continue;
    for (Position b = t->Blocks().GetHeadPosition(); b; b = b->next) m_doc.SetBlockMute(p, b, 0);
  }
}

// ---- Realtime Replace and Punch -----------------------------------------------------------

CRealtimeReplaceRecorder::CRealtimeReplaceRecorder(song::CVelmoDoc& doc)
    : CRealtimeOverdubRecorder(doc) {
  MuteOldBlocks();
}

CRealtimeReplaceRecorder::~CRealtimeReplaceRecorder() {
  // Erasing comes first; the unmuting after it makes the old blocks outside the recorded measures
  // audible again.
  EraseReplacedRanges();
  ClearBlockParameters();
}

void CRealtimeReplaceRecorder::OnCurrentTrackChanged(Position track) {
  // The marks are lifted, the target is switched, and the marks are set anew, so that they match
  // the new target and spare the block of the old one.
  ClearBlockParameters();
  CRecorder::OnCurrentTrackChanged(track);
  MuteOldBlocks();
}

CRealtimePunchRecorder::CRealtimePunchRecorder(song::CVelmoDoc& doc)
    : CRealtimeOverdubRecorder(doc) {
  m_punchIn = doc.Player().record.punchIn;
  m_punchOut = doc.Player().record.punchOut;
  EraseTrackRange(m_doc, m_target.track, m_punchIn, m_punchOut, false);
  // The target is usually in the armed list too; the test avoids erasing its range twice.
  for (const Take& t : m_armed)
    if (t.track != m_target.track) EraseTrackRange(m_doc, t.track, m_punchIn, m_punchOut, false);
}

void CRealtimePunchRecorder::OnCurrentTrackChanged(Position track) {
  const Position before = m_target.track;
  CRecorder::OnCurrentTrackChanged(track);
  // The base ignores tracks that are not armed, so comparing the target before and after tells
  // whether there is a new track to clear.
  if (m_target.track != before) EraseTrackRange(m_doc, m_target.track, m_punchIn, m_punchOut, false);
}

// The range includes punch in and excludes punch out. With punch points 3840 and 7680, a note
// struck at 7000 and released at 8000 ends at 7679. Without the shift its note-off would be
// dropped and the note never written.
bool CRealtimePunchRecorder::PunchFilter(tagMPEVENT& event) const {
  if (IsNoteOff(event) && event.rtTime >= m_punchOut) {
    event.rtTime = m_punchOut - 1;
    return true;
  }
  return event.rtTime >= m_punchIn && event.rtTime < m_punchOut;
}

bool CRealtimePunchRecorder::RecordEvent(const tagMPEVENT& event) {
  // Works on a copy, since the filter may change the time and the caller's event is const.
  tagMPEVENT e = event;
  return PunchFilter(e) && CRecorder::RecordEvent(e);
}

bool CRealtimePunchRecorder::RecordEventMulti(const tagMPEVENT& event) {
  tagMPEVENT e = event;
  return PunchFilter(e) && CRecorder::RecordEventMulti(e);
}

// ---- Step recorders -----------------------------------------------------------------------

CStepOverdubRecorder::CStepOverdubRecorder(song::CVelmoDoc& doc) : CRecorder(doc) {
  // Step entry begins at the play position; after that the step moves by chords or through
  // SetStepPosition.
  m_step = doc.GetPlayPosition();
}

bool CStepOverdubRecorder::RecordEvent(const tagMPEVENT& event) {
  Take* take = TargetFor(event, false);
  return take && RecordStep(*take, event);
}

bool CStepOverdubRecorder::RecordEventMulti(const tagMPEVENT& event) {
  Take* take = TargetFor(event, true);
  return take && RecordStep(*take, event);
}

CStepReplaceRecorder::CStepReplaceRecorder(song::CVelmoDoc& doc) : CStepOverdubRecorder(doc) {
  MuteOldBlocks();
}

CStepReplaceRecorder::~CStepReplaceRecorder() {
  EraseReplacedRanges();
  ClearBlockParameters();
}

void CStepReplaceRecorder::OnCurrentTrackChanged(Position track) {
  ClearBlockParameters();
  CRecorder::OnCurrentTrackChanged(track);
  MuteOldBlocks();
}

CStepPunchRecorder::CStepPunchRecorder(song::CVelmoDoc& doc) : CStepOverdubRecorder(doc) {
  m_punchIn = doc.Player().record.punchIn;
  m_punchOut = doc.Player().record.punchOut;
  EraseTrackRange(m_doc, m_target.track, m_punchIn, m_punchOut, false);
  for (const Take& t : m_armed)
    if (t.track != m_target.track) EraseTrackRange(m_doc, t.track, m_punchIn, m_punchOut, false);
}

void CStepPunchRecorder::OnCurrentTrackChanged(Position track) {
  const Position before = m_target.track;
  CRecorder::OnCurrentTrackChanged(track);
  if (m_target.track != before) EraseTrackRange(m_doc, m_target.track, m_punchIn, m_punchOut, false);
}

// Punch out is excluded, so reaching it wraps back. With a range of 3840 to 7680 and a step of
// 960, the chord at 6720 moves the step to 7680, and the next event puts it back to 3840.
void CStepPunchRecorder::KeepStepInPunchRange() {
  if (m_step < m_punchIn || m_step >= m_punchOut) m_step = m_punchIn;
}

bool CStepPunchRecorder::RecordEvent(const tagMPEVENT& event) {
  // Must run before the event is handled, because both the block and the chord are placed at
  // m_step.
  KeepStepInPunchRange();
  return CStepOverdubRecorder::RecordEvent(event);
}

bool CStepPunchRecorder::RecordEventMulti(const tagMPEVENT& event) {
  KeepStepInPunchRange();
  return CStepOverdubRecorder::RecordEventMulti(event);
}

} // namespace transport
