#pragma once
// What the activity meter reads of the parameter view beside it: its rows (top-level rows and
// the child rows of folders), the current track, whether the song plays, and each track's
// level. Tracks are opaque keys. [UI thread]

#include <cstdint>

namespace widgets {

/// One row of the view: its track and its height in pixels.
struct MeterRow {
  const void* track = nullptr;
  int height = 0;
};

class LevelMeterRows {
 public:
  virtual ~LevelMeterRows() = default;
  virtual int TopRowCount() const = 0;
  virtual MeterRow TopRow(int index) const = 0;
  /// The child rows of top-level row `index` (a folder's tracks), shown below it.
  virtual int ChildCount(int index) const = 0;
  virtual MeterRow Child(int index, int child) const = 0;
  virtual const void* CurrentTrack() const = 0;
  /// Whether the song's transport plays.
  virtual bool Playing() const = 0;
  /// The level of `track` and its kind (kMidiActivityLevel: 0..127 activity; else a linear
  /// amplitude); false when the track has none.
  virtual bool TrackLevel(const void* track, float& level, int& kind) const = 0;
};

} // namespace widgets
