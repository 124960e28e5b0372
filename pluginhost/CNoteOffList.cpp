/*
 * Holds the sounding notes in a fixed array and turns them into note-offs block by block. Add
 * appends, and single removals compact the array through RemoveIf. StampAll pulls every end
 * forward to one time and notes the ports; the ScheduleInto call whose block contains that time
 * then sends the note-offs and all notes off.
 */
#include "pluginhost/CNoteOffList.h"

#include "pluginhost/CMPEventQueue.h"

#include <algorithm>

namespace pluginhost {

// The trailing parentheses zero every slot.
CNoteOffList::CNoteOffList(std::uint32_t capacity)
    : m_entries(new tagMPEVENT[capacity]()), m_capacity(capacity) {}

bool CNoteOffList::Add(const tagMPEVENT& entry) {
  if (m_count == m_capacity) {
    ++m_drops;
    return false;
  }
  m_entries[m_count++] = entry;
  return true;
}

// Overlapping copies of the same note all go at once.
void CNoteOffList::RemoveNote(DWORD port, DWORD channel, BYTE note) {
  RemoveIf([&](const tagMPEVENT& e) {
    return e.dwPortID == port && e.dwCh == channel && e.byPost1 == note;
  });
}

void CNoteOffList::ScheduleInto(std::int64_t blockStart, std::int64_t blockEnd,
                                CMPEventQueue* target) {
  auto relative = [blockStart](std::int64_t time) {
    return time > blockStart ? time - blockStart : 0;
  };
  CMPEventNode* hint = target ? target->Head() : nullptr;
  RemoveIf([&](const tagMPEVENT& e) {
    // The block's end is exclusive. For a block from 1000 to 1512, an end at 1512 waits, 1300 is
    // placed at 300 and an overdue 900 at 0.
    if (e.eStatus == MPNULL || e.rtTime >= blockEnd) return false;
    // Without a target the entry is still removed, just silently.
    if (e.eStatus != MPNOTE_OFF && target) {
      if (CMPEventNode* off = target->MakeNote(e, MPNOTE_OFF, e.byPost1, e.byPost3,
                                               relative(e.rtTime)))
        target->InsertSorted(hint, off);
    }
    return true;
  });
  // A request outside this block stays pending for a later call.
  if (!m_requestPending || m_requestTime < blockStart || m_requestTime >= blockEnd) return;
  m_requestPending = false;
  if (!target) return;
  // Every port that had a sounding note hears all notes off; with none, port 0 does.
  const std::uint32_t ports = std::max<std::uint32_t>(m_flushPortCount, 1);
  for (std::uint32_t p = 0; p < ports; ++p) {
    tagMPEVENT like{};
    like.dwPortID = m_flushPortCount ? m_flushPorts[p] : 0;
    for (DWORD channel = 0; channel < 16; ++channel) {
      like.dwCh = channel;
      CMPEventNode* node = target->MakeNote(like, MPCNTRL_CHNG, 123, 0, relative(m_requestTime));
      if (node) target->InsertSorted(hint, node);
    }
  }
}

// Ports are collected now because ScheduleInto removes the entries before it sends the request.
void CNoteOffList::StampAll(std::int64_t time) {
  m_flushPortCount = 0;
  for (std::uint32_t i = 0; i < m_count; ++i) {
    tagMPEVENT& e = m_entries[i];
    if (e.eStatus == MPNULL) {
      e.eStatus = MPNOTE_ON;
      e.rtTime = time;
    }
    // Ends are only brought forward, never put off.
    if (e.rtTime > time) e.rtTime = time;
    DWORD* end = m_flushPorts + m_flushPortCount;
    // Each port is listed once; ports beyond kMaxFlushPorts get no all notes off, though their
    // entries still end.
    if (std::find(m_flushPorts, end, e.dwPortID) == end && m_flushPortCount < kMaxFlushPorts)
      m_flushPorts[m_flushPortCount++] = e.dwPortID;
  }
  m_requestPending = true;
  m_requestTime = time;
}

} // namespace pluginhost
