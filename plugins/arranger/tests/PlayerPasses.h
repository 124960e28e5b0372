#pragma once
// The passes the program's transport hands the arranger's document, in their shape: a play
// start at the place, windows whose end is the next window's start, and a stop at the end.

#include "plugins/arranger/document/CAutoAccompDocument.h"

#include <algorithm>

namespace arrangertest {

/// One pass of the player over [from, thru) with `stageFlags` (the transport adds the
/// window's flag to its start and stop passes too).
inline void PlayPass(arranger::CAutoAccompDocument& document, IMPEventList& sink, LONGLONG from, LONGLONG thru,
                     DWORD stageFlags) {
  struct {
    LONGLONG from, thru;
    DWORD timeFormat, timeContext, stageFlags, extra;
  } window{from, thru, MPTIME_MUSIC, 0, stageFlags, 0};
  document.ProcessEventWindow(&sink, &window);
}

inline void PlayStart(arranger::CAutoAccompDocument& document, IMPEventList& sink, LONGLONG at) {
  PlayPass(document, sink, at, at, arranger::kWindowPlayStart | arranger::kWindowRange);
}
inline void PlayStop(arranger::CAutoAccompDocument& document, IMPEventList& sink, LONGLONG at) {
  PlayPass(document, sink, at, at, arranger::kWindowPlayStop | arranger::kWindowRange);
}

/// Plays from `start` to `end` in windows of `window` ticks between a start and a stop pass.
inline void PlayThrough(arranger::CAutoAccompDocument& document, IMPEventList& sink, LONGLONG start, LONGLONG end,
                        LONGLONG window = 480) {
  PlayStart(document, sink, start);
  for (LONGLONG from = start; from < end; from += window)
    PlayPass(document, sink, from, std::min(from + window, end), arranger::kWindowRange);
  PlayStop(document, sink, end);
}

} // namespace arrangertest
