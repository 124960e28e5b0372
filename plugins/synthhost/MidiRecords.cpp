/*
 * Turns one player event into up to four MIDI messages by switching on its exact kind; entries of
 * `out` beyond the returned count stay unwritten.
 */
#include "plugins/synthhost/MidiRecords.h"

#include "player/EventStatus.h"

namespace synthhost {

int ConvertEventToMidiRecords(const tagMPEVENT& event, MidiRecord (&out)[kMaxMidiRecords]) {
  // The mask keeps the channel out of the status nibble: channel 2 gives control status 0xB2.
  const auto ch = static_cast<std::uint8_t>(event.dwCh & 0x0F);
  const std::uint8_t control = 0xB0 | ch;
  const std::uint8_t b1 = event.byPost1, b2 = event.byPost2, b3 = event.byPost3, b4 = event.byPost4;
  switch (event.eStatus) {
    case MPNRPN:
      // Controllers 99 and 98 select the parameter, so they must precede its value in 6 and 38.
      out[0] = {control, 99, b1};
      out[1] = {control, 98, b2};
      out[2] = {control, 6, b3};
      out[3] = {control, 38, b4};
      return 4;
    case MPRPN:
      out[0] = {control, 101, b1};
      out[1] = {control, 100, b2};
      out[2] = {control, 6, b3};
      out[3] = {control, 38, b4};
      return 4;
    case MPPATCH:
      // The bank selects come first because a receiver applies them at the next program change.
      out[0] = {control, 0, b1};
      out[1] = {control, 32, b2};
      out[2] = {static_cast<std::uint8_t>(0xC0 | ch), b3, 0};
      return 3;
    case MPNOTE_OFF:
    case MPNOTE_ON:
    case MPPOLY_AFTER:
    case MPCNTRL_CHNG:
    case MPPITCH_BEND:
      out[0] = {static_cast<std::uint8_t>(player::EventTypeToStatus(event.eStatus) | ch), b1, b2};
      return 1;
    case MPPROG_CHNG:
    case MPAFTER_TOUCH:
      out[0] = {static_cast<std::uint8_t>(player::EventTypeToStatus(event.eStatus) | ch), b1, 0};
      return 1;
    default:
      return 0;
  }
}

} // namespace synthhost
