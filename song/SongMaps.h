#pragma once
// SongMaps: the meter, tempo and key maps of a song as one immutable set, and MapPublisher, which
// hands the current set to readers on any thread while the editing thread replaces it
// (platform/rt/Published.h).

#include "song/CMeterMap.h"
#include "song/CTempoMap.h"
#include "platform/rt/Published.h"

namespace song {

struct SongMaps {
  CMeterMap meter;
  CTempoMap tempo;
  CKeyMap key;
};

/// The published set of a song's maps.
using MapPublisher = rt::Published<SongMaps>;

} // namespace song
