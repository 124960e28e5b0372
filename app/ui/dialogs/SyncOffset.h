#pragma once
// The MIDI time code offset of the sync settings as the user types and spins it: hours,
// minutes, seconds and frames, packed into the offset word (hours in bits 24 to 28, minutes
// 16 to 23, seconds 8 to 15, frames 0 to 7; the frame code in bits 29 and 30 is not part of
// the time) and shown as "hh:mm:ss:ff". Every field stays below its limit: 24 hours, 60
// minutes, 60 seconds, 30 frames (for every frame format).

#include "platform/com/WinTypes.h"

#include <string>
#include <string_view>

namespace app {

/// The offset time of `word` as "%02d:%02d:%02d:%02d".
std::string FormatOffset(DWORD word);
/// The packed time of `text`: up to four fields split at ":" (missing ones 0, text after the
/// fourth ignored), each a decimal number; a value at or above its limit becomes the limit
/// minus 1, a negative one 0.
DWORD ParseOffset(std::string_view text);
/// The time one frame later (`delta` below 0, the up arrow) or earlier (0 or above), carrying
/// and borrowing between the fields; 23:59:59:29 wraps to 00:00:00:00 and 00:00:00:00 stays.
DWORD SpinOffset(DWORD word, int delta);

} // namespace app
