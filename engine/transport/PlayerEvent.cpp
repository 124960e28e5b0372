/*
 * Translates a scheduled event into the record that plug-ins and instruments read; the instrument
 * form starts from the player form and rewrites metronome clicks.
 */
#include "engine/transport/PlayerEvent.h"

#include "pluginhost/CMPEventNode.h"

#include <cstring>

namespace transport {

tagMPEVENT ToPlayerEvent(const ScheduledEvent& e) {
  tagMPEVENT out{};
  out.eStatus = static_cast<_MPEVENT_TYPE>(e.type);
  out.dwPortID = static_cast<DWORD>(e.port);
  out.dwCh = e.channel;
  out.dwTrackID = e.trackHandle;
  out.rtTime = e.tick;
  out.eTimeFormat = MPTIME_MUSIC;
  if (pluginhost::HasDataBlock(e.type)) {
    out.dwSize = static_cast<DWORD>(e.longData.size());
    out.pData = const_cast<BYTE*>(e.longData.data());  // the queues copy it
  } else {
    out.lLength = e.length;
    // Fills byPost1 to byPost4 in one copy, which relies on the four bytes being adjacent.
    std::memcpy(&out.byPost1, e.data, 4);
  }
  return out;
}

tagMPEVENT ToInstrumentEvent(const ScheduledEvent& e) {
  tagMPEVENT out = ToPlayerEvent(e);
  if (e.type == MPSEQSHORT && e.data[0] <= 1) {
    // Data 0, 37, 100, 64 becomes a note-on of note 37, velocity 100.
    out.eStatus = e.data[0] == 0 ? MPNOTE_ON : MPNOTE_OFF;
    out.byPost1 = e.data[1];
    out.byPost2 = e.data[2];
    out.byPost3 = e.data[3];
    out.byPost4 = 0;
  }
  return out;
}

} // namespace transport
