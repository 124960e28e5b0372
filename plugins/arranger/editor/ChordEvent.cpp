/*
 * Converts between the eight chord event bytes and the packed chord word: ChordEventData builds
 * bytes, ChordMetaEvent wraps them without copying, and PackChordCode reads them back through
 * RootBytePitchClass. PackChordCode checks nothing, so IsChordEventData must have accepted the
 * data first.
 */
#include "plugins/arranger/editor/ChordEvent.h"

namespace arranger {

bool IsChordEventData(const std::uint8_t* data, std::size_t size) {
  return data && size >= kChordEventBytes && data[0] == 0x7F && data[1] == 0x43 && data[2] == 0x7B &&
         data[3] == 0x01;
}

int RootBytePitchClass(std::uint8_t rootByte, bool bass) {
  static constexpr int kNatural[8] = {0, 0, 2, 4, 5, 7, 9, 11};
  const int letter = rootByte & 0x0F;
  if (letter < 1 || letter > 7) return bass ? 127 : 0;
  const int accidental = rootByte >> 4;
  // Adding 12 after the remainder keeps flats positive: 0x21 gives 0 + 2 - 3 = -1, hence 11.
  return ((kNatural[letter] + accidental - 3) % 12 + 12) % 12;
}

std::uint32_t PackChordCode(const std::uint8_t* data) {
  const std::uint32_t root = static_cast<std::uint32_t>(RootBytePitchClass(data[4]));
  // Types from 35 up become 34, the type in kNoChordCode.
  const std::uint32_t type = data[5] >= 35 ? 34 : data[5];
  const std::uint32_t bass = static_cast<std::uint32_t>(RootBytePitchClass(data[6], true));
  return root << 24 | type << 16 | bass << 8 | data[7];
}

tagMPEVENT ChordMetaEvent(std::int64_t time, std::array<std::uint8_t, kChordEventBytes>& data) {
  tagMPEVENT event{};
  event.eStatus = MPMETA;
  event.rtTime = time;
  event.eTimeFormat = MPTIME_MUSIC;
  event.dwSize = static_cast<DWORD>(data.size());
  event.pData = data.data();
  return event;
}

std::array<std::uint8_t, kChordEventBytes> ChordEventData(std::uint8_t rootByte, int type) {
  return {0x7F, 0x43, 0x7B, 0x01, rootByte, static_cast<std::uint8_t>(type), 0x7F, 0x7F};
}

} // namespace arranger
