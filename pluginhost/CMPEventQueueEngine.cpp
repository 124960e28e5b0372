// CMPEventQueue: the operations of the audio-clocked sequencer, the MIDI engine and the
// transport. They take nodes and sounding entries only from the preallocated pools.
#include "pluginhost/CMPEventQueue.h"

#include "pluginhost/NoteFold.h"
#include "song/CVelmoDoc.h"

#include <mutex>

namespace pluginhost {

namespace {

// A note-on with velocity 0 counts as a note's end, so this test and IsNoteEnd never both hold.
bool IsSoundingNoteOn(const tagMPEVENT& e) { return e.eStatus == MPNOTE_ON && e.byPost2 != 0; }

bool IsNoteEnd(const tagMPEVENT& e) {
  return e.eStatus == MPNOTE_OFF || (e.eStatus == MPNOTE_ON && e.byPost2 == 0);
}

} // namespace

// Expects rtTime to hold the start tick and replaces it with `time`. The node goes to the tail
// unsorted, so callers must queue in time order.
void CMPEventQueue::QueueTimed(CMPEventNode* node, LONGLONG time, DWORD sampleRate) {
  tagMPEVENT& e = node->event;
  if (IsSoundingNoteOn(e) && e.lLength > 0 && m_document) {
    const auto start = static_cast<std::int32_t>(e.rtTime);
    // Both ends are converted, not the length alone, so the span can depend on where the note
    // starts. A span of 5000000 at 48000 gives 24000 samples.
    const LONGLONG span =
        m_document->TickToRefTime(start + e.lLength) - m_document->TickToRefTime(start);
    node->lengthSamples = span * sampleRate / 10000000;
    e.lLength = 0;
  }
  e.rtTime = time;
  AddTail(node);
}

// Moves the nodes before `blockEnd` to `target`, with times relative to the block, and records
// their notes in m_sounding. It stops at the first later node, so anything queued behind that one
// waits too.
void CMPEventQueue::CollectDue(LONGLONG blockStart, LONGLONG blockEnd, CMPEventQueue& target) {
  sys::CriticalSectionLock lock(m_section);
  sys::CriticalSectionLock targetLock(target.m_section);
  const std::int32_t master = m_document ? m_document->MasterTranspose() : 0;
  CMPEventNode* hint = target.m_head;
  while (m_head && m_head->Time() < blockEnd) {
    CMPEventNode* node = m_head;
    Unlink(node);
    tagMPEVENT& e = node->event;
    if (IsSoundingNoteOn(e) || IsNoteEnd(e)) {
      const std::int32_t index = TrackIndexOf(e);
      if (!m_tracks.Has(index)) {
        m_pool.Give(node);
        continue;
      }
      const BYTE original = e.byPost1;
      if (const std::int32_t shift = m_tracks.Shift(index, master); shift != 0)
        e.byPost1 = static_cast<BYTE>(TransposeNote(original, shift));
      if (IsSoundingNoteOn(e)) {
        // Keeps the untransposed note, from which DispatchFrom works out a new pitch when the
        // shift changes.
        e.byPost4 = original;
        tagMPEVENT entry = e;
        entry.lLength = index;
        entry.rtTime = node->Time() + node->lengthSamples;
        const bool silent = m_tracks.IsSilent(index);
        // Without a length, rtTime is only the start, so MPNULL keeps ScheduleInto from ending the
        // note there. A start of 1000 with 24000 samples ends at 25000.
        entry.eStatus = silent ? MPNOTE_OFF : node->lengthSamples == 0 ? MPNULL : MPNOTE_ON;
        m_sounding.Add(entry);
        // The node is not sent but its entry stays, so DispatchFrom can start the note if the
        // track becomes audible before its end.
        if (silent) {
          m_pool.Give(node);
          continue;
        }
      } else {
        // byPost1 is already transposed here, matching the sent note that the entry holds.
        m_sounding.RemoveNote(e.dwPortID, e.dwCh, e.byPost1);
      }
    }
    // With a block start of 1024, time 1500 becomes 476; a late event becomes 0.
    e.rtTime = e.rtTime > blockStart ? e.rtTime - blockStart : 0;
    target.InsertSorted(hint, node);
  }
}

// MergeInto and DispatchFrom, like every move between two queues, enter the source (this
// queue) before the target: one order for all of them, so two threads moving between the same
// pair of queues cannot deadlock.
void CMPEventQueue::MergeInto(CMPEventQueue& target) {
  sys::CriticalSectionLock lock(m_section);
  sys::CriticalSectionLock targetLock(target.m_section);
  CMPEventNode* hint = target.m_head;
  // Empties the whole queue whatever the times, unlike CollectDue, and applies no track state or
  // transposition.
  while (CMPEventNode* node = m_head) {
    Unlink(node);
    const tagMPEVENT& e = node->event;
    if (IsSoundingNoteOn(e))
      m_sounding.Add(e);
    else if (IsNoteEnd(e))
      m_sounding.RemoveNote(e.dwPortID, e.dwCh, e.byPost1);
    target.InsertSorted(hint, node);
  }
}

// Brings the sounding notes in line with the tracks' present silence and transposition. If note 60
// sounds and the shift becomes 2, it sends an off for 60 and an on for 62.
void CMPEventQueue::DispatchFrom(CMPEventQueue& target) {
  sys::CriticalSectionLock lock(m_section);
  sys::CriticalSectionLock targetLock(target.m_section);
  const std::int32_t master = m_document ? m_document->MasterTranspose() : 0;
  CMPEventNode* hint = target.m_head;
  auto send = [&](const tagMPEVENT& like, _MPEVENT_TYPE kind, BYTE note, BYTE velocity) {
    if (CMPEventNode* node = MakeNote(like, kind, note, velocity, 0))
      target.InsertSorted(hint, node);
  };
  for (std::uint32_t i = 0; i < m_sounding.Count(); ++i) {
    tagMPEVENT& e = m_sounding.At(i);
    const std::int32_t index = e.lLength;
    if (!m_tracks.Has(index)) continue;
    const std::int32_t shift = m_tracks.Shift(index, master);
    if (m_tracks.IsSilent(index)) {
      // The MPNOTE_OFF mark makes later passes skip the entry, so a silenced note gets one
      // note-off.
      if (e.eStatus != MPNOTE_OFF) {
        send(e, MPNOTE_OFF, e.byPost1, e.byPost3);
        e.eStatus = MPNOTE_OFF;
      }
      continue;
    }
    const auto note = static_cast<BYTE>(shift != 0 ? TransposeNote(e.byPost4, shift) : e.byPost4);
    const bool sounding = e.eStatus == MPNOTE_ON || e.eStatus == MPNULL;
    if (sounding && e.byPost1 == note) continue;
    // The off must use the old byPost1, before the new note overwrites it.
    if (sounding) send(e, MPNOTE_OFF, e.byPost1, e.byPost3);
    send(e, MPNOTE_ON, note, e.byPost2);
    e.byPost1 = note;
    // MPNULL stays, because the entry still has no end time.
    if (e.eStatus != MPNULL) e.eStatus = MPNOTE_ON;
  }
}

// Counts each entry's lLength down by `elapsed`. A length of 10 survives 4 with 6 left, and is due
// once 6 more pass.
void CMPEventQueue::TakeDueNoteOffs(LONG elapsed) {
  sys::CriticalSectionLock lock(m_section);
  m_sounding.RemoveIf([&](tagMPEVENT& e) {
    e.lLength -= elapsed;
    if (e.lLength > 0) return false;
    if (CMPEventNode* off = MakeNote(e, MPNOTE_OFF, e.byPost1, 0, 0)) {
      off->event.byPost3 = e.byPost4;
      Link(nullptr, off);
    }
    m_tracks.Lower(TrackIndexOf(e), false);
    return true;
  });
}

void CMPEventQueue::FlushNoteOffs(CMPEventQueue& target) {
  sys::CriticalSectionLock lock(m_section);
  for (std::uint32_t i = 0; i < m_sounding.Count(); ++i) {
    const tagMPEVENT& e = m_sounding.At(i);
    // A held-back note has no note-on to end.
    if (e.eStatus == MPNOTE_OFF) continue;
    if (CMPEventNode* off = MakeNote(e, MPNOTE_OFF, e.byPost1, e.byPost3, 0)) target.AddHead(off);
  }
  m_sounding.Clear();
}

} // namespace pluginhost
