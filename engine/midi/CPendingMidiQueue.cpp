/*
 * Holds MIDI event records until the core accepts them, oldest first. Deliver picks one of four
 * core calls from the queue's kind and the entry's status. That same status test decides on
 * delivery, flush and load whether the data pointer is a block to free or just a number. The list
 * is read and changed under one section.
 */
#include "engine/midi/CPendingMidiQueue.h"

#include "platform/archive/CArchive.h"
#include "platform/com/TaskMemory.h"

#include <cstdint>

namespace hostmidi {

IMPLEMENT_DYNAMIC(CPendingMidiQueue, CObject)

CPendingMidiQueue::CPendingMidiQueue(Kind kind) : m_kind(kind) {}

CPendingMidiQueue::~CPendingMidiQueue() { Flush(); }

bool CPendingMidiQueue::OwnsData(const core::CoreMidiEvent& entry) {
  const BYTE status = core::StatusOf(entry.message);
  return status == 0xF0 || status == 0xF7 || status == 0xFF;
}

// For other statuses the pointer field is a plain word and must not reach the allocator. Loaded
// entries may pass null, which CoTaskMemFree accepts.
void CPendingMidiQueue::FreeData(core::CoreMidiEvent& entry) {
  if (OwnsData(entry)) CoTaskMemFree(const_cast<BYTE*>(entry.data));
  entry.data = nullptr;
}

void CPendingMidiQueue::Add(const core::CoreMidiEvent& entry) {
  sys::CriticalSectionLock lock(m_section);
  m_entries.push_back(entry);
}

bool CPendingMidiQueue::Deliver(ICoreMain* coreMain) {
  if (coreMain == nullptr) return false;
  // Stays held during the calls into the core, so an Add on another thread waits until the
  // delivery ends.
  sys::CriticalSectionLock lock(m_section);
  const bool scheduled = m_kind == Kind::Scheduled;
  while (!m_entries.empty()) {
    core::CoreMidiEvent& entry = m_entries.front();
    const bool withData = OwnsData(entry);
    HRESULT hr = S_OK;
    if (withData) {
      hr = scheduled ? coreMain->ScheduleEventWithData(&entry) : coreMain->SendImmediateWithData(&entry);
    } else {
      hr = scheduled ? coreMain->ScheduleEvent(&entry) : coreMain->SendImmediate(&entry);
    }
    if (FAILED(hr)) return false;
    FreeData(entry); // the core copied it
    // The pop comes last because entry refers to the front element and would dangle after it.
    m_entries.pop_front();
  }
  return true;
}

void CPendingMidiQueue::Flush() {
  sys::CriticalSectionLock lock(m_section);
  for (core::CoreMidiEvent& entry : m_entries) FreeData(entry);
  m_entries.clear();
}

std::size_t CPendingMidiQueue::GetCount() const {
  sys::CriticalSectionLock lock(m_section);
  return m_entries.size();
}

void CPendingMidiQueue::Serialize(CArchive& ar) {
  sys::CriticalSectionLock lock(m_section);
  if (ar.IsStoring()) {
    ar.WriteCount(m_entries.size());
    for (const core::CoreMidiEvent& entry : m_entries) {
      const auto pointerWord =
          static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(entry.data) & 0xFFFFFFFFu);
      ar << entry.time << entry.wait << entry.track << entry.port << entry.message << entry.unused
         << entry.length << pointerWord;
    }
    return;
  }
  const DWORD count = ar.ReadCount();
  // Checked before any entry is read; the 64-bit product cannot wrap, whatever the count.
  ar.EnsureAvailable(std::uint64_t{count} * 32, "pending MIDI entries");
  std::deque<core::CoreMidiEvent> loaded;
  for (DWORD i = 0; i < count; ++i) {
    core::CoreMidiEvent entry;
    DWORD pointerWord = 0;
    ar >> entry.time >> entry.wait >> entry.track >> entry.port >> entry.message >> entry.unused >>
        entry.length >> pointerWord;
    if (OwnsData(entry)) {
      // A stored pointer means nothing in this process.
      entry.length = 0;
    } else {
      entry.data = reinterpret_cast<const BYTE*>(std::uintptr_t{pointerWord});
    }
    loaded.push_back(entry);
  }
  // The deque does not free the blocks its entries own, so they are released before the list is
  // replaced.
  for (core::CoreMidiEvent& entry : m_entries) FreeData(entry);
  m_entries = std::move(loaded);
}

} // namespace hostmidi
