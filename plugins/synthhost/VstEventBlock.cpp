/*
 * Fills a preallocated event list in place. Each add writes the slot at m_count and then raises
 * m_count and the list's numEvents together, so the two agree after every call. System-exclusive
 * events point into the arena, so their bytes stay valid until events are added after the next
 * Clear, which rewinds the counters and wipes nothing.
 */
#include "plugins/synthhost/VstEventBlock.h"

#include <cstring>

namespace synthhost {

namespace {

// The list's header is two pointer-sized words (the count and a reserved word).
constexpr int kHeaderWords = 2;
static_assert(offsetof(vst2::VstEvents, events) == kHeaderWords * sizeof(void*));

} // namespace

VstEventBlock::VstEventBlock()
    : m_slots(new Slot[kCapacity]()),
      m_list(new void*[kHeaderWords + kCapacity]()),
      m_arena(new std::uint8_t[kSysexArenaBytes]) {
  for (int i = 0; i < kCapacity; ++i) m_list[kHeaderWords + i] = &m_slots[i];
  Clear();
}

void VstEventBlock::Clear() {
  m_count = 0;
  m_arenaUsed = 0;
  Events()->numEvents = 0;
}

bool VstEventBlock::AddMidi(std::int32_t deltaFrames, std::uint8_t status, std::uint8_t data1,
                            std::uint8_t data2) {
  if (m_count >= kCapacity) return false;
  vst2::VstMidiEvent& e = m_slots[m_count].midi;
  // Clear leaves old slots as they were, so the whole union is zeroed here; otherwise bytes of an
  // earlier system-exclusive event would remain in the fields not set below.
  std::memset(&m_slots[m_count], 0, sizeof(Slot));
  e.type = vst2::kMidiType;
  e.byteSize = 24;
  e.deltaFrames = deltaFrames;
  e.midiData[0] = static_cast<char>(status);
  e.midiData[1] = static_cast<char>(data1);
  e.midiData[2] = static_cast<char>(data2);
  Events()->numEvents = ++m_count;
  return true;
}

bool VstEventBlock::AddSysex(std::int32_t deltaFrames, const std::uint8_t* data, std::size_t length) {
  if (m_count >= kCapacity) return false;
  const std::size_t bytes = length + 1;
  // The checks come before the first write, so a dropped event changes nothing. A message of 8
  // bytes needs 9 in the arena, one of them for 0xF0.
  if (bytes > kSysexArenaBytes - m_arenaUsed || (length > 0 && !data)) return false;
  std::uint8_t* dump = m_arena.get() + m_arenaUsed;
  dump[0] = 0xF0;
  if (length > 0) std::memcpy(dump + 1, data, length);
  m_arenaUsed += bytes;
  vst2::VstMidiSysexEvent& e = m_slots[m_count].sysex;
  std::memset(&m_slots[m_count], 0, sizeof(Slot));
  e.type = vst2::kSysExType;
  e.byteSize = static_cast<std::int32_t>(sizeof(vst2::VstMidiSysexEvent) - 2 * sizeof(std::int32_t));
  e.deltaFrames = deltaFrames;
  e.dumpBytes = static_cast<std::int32_t>(bytes);
  e.sysexDump = reinterpret_cast<char*>(dump);
  Events()->numEvents = ++m_count;
  return true;
}

// The index is not checked; at or past Count() the slot holds zeros or an event of an earlier
// block.
const vst2::VstEvent* VstEventBlock::At(int index) const {
  return reinterpret_cast<const vst2::VstEvent*>(&m_slots[index]);
}

} // namespace synthhost
