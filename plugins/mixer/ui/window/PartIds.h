#pragma once
// The identifiers of the mixer window's parts: one per strip (full view) or button (compact
// view), passed to every callback. A kind's base plus the part's index.

#include "platform/com/WinTypes.h"

#include <initializer_list>

namespace mixerui {

inline constexpr UINT kPartMaster = 0x1000;
inline constexpr UINT kPartGuide = 0x2000;
inline constexpr UINT kPartBacking = 0x4000;
inline constexpr UINT kPartPlayback = 0x8000;
inline constexpr UINT kPartRecording = 0x10000;
inline constexpr UINT kButtonMyRecording = 0x20001;
inline constexpr UINT kButtonSetup = 0x20002;
inline constexpr UINT kButtonMetronome = 0x40009;

struct PartRef {
  UINT kind = 0;  ///< one of the bases, 0 for none
  int index = 0;
};

/// The kind's bit is tested in the order guide, accompaniment, playback, recording, master.
inline PartRef DecodePart(UINT id) {
  for (UINT kind : {kPartGuide, kPartBacking, kPartPlayback, kPartRecording, kPartMaster})
    if (id & kind) return PartRef{kind, static_cast<int>(id - kind)};
  return PartRef{};
}

} // namespace mixerui
