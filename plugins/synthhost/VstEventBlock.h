#pragma once
// The fixed-capacity VST event list handed to an instrument once per block: 32768 slots of 48
// bytes (room for a system-exclusive event on 64 bits) whose addresses sit in the list once and
// for all, and an arena for the system-exclusive bytes. Everything is allocated when the block
// is made; filling it allocates nothing. Overflow of either drops the event.

#include "platform/vst2/Vst2Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace synthhost {

class VstEventBlock {
 public:
  static constexpr int kCapacity = 32768;
  static constexpr std::size_t kSysexArenaBytes = 256 * 1024;

  /// Allocates the slots, the list and the arena. Throws std::bad_alloc. [UI thread]
  VstEventBlock();

  /// Empties the list and the arena. [audio thread]
  void Clear();
  /// Appends a MIDI event; false (dropped) when the list is full. [audio thread]
  bool AddMidi(std::int32_t deltaFrames, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
  /// Appends a system-exclusive event of 0xF0 followed by `length` bytes of `data`; false
  /// (dropped) when the list or the arena is full. [audio thread]
  bool AddSysex(std::int32_t deltaFrames, const std::uint8_t* data, std::size_t length);

  int Count() const { return m_count; }
  /// The list as the instrument reads it (its count is Count()).
  vst2::VstEvents* Events() { return reinterpret_cast<vst2::VstEvents*>(m_list.get()); }
  /// Slot `index` as a MIDI event or a system-exclusive event (for readers of the list).
  const vst2::VstEvent* At(int index) const;

 private:
  union Slot {
    vst2::VstMidiEvent midi;
    vst2::VstMidiSysexEvent sysex;
  };
  static_assert(sizeof(Slot) == 48);

  std::unique_ptr<Slot[]> m_slots;
  std::unique_ptr<void*[]> m_list;  ///< VstEvents: count word, reserved word, slot addresses
  std::unique_ptr<std::uint8_t[]> m_arena;
  std::size_t m_arenaUsed = 0;
  int m_count = 0;
};

} // namespace synthhost
