#pragma once
// MeterRowsOfTracks: what the activity meter beside the rows reads: the parameter view's
// visible rows, the song's current track, whether it plays, and each track's level as the
// song's audio engine measures it. [UI thread]

#include "widgets/LevelMeterRows.h"

namespace song {
class CVelmoDoc;
}

namespace views {

class TrackRows;

class MeterRowsOfTracks final : public widgets::LevelMeterRows {
 public:
  /// Over `rows` and `doc`, which outlive it.
  MeterRowsOfTracks(const TrackRows& rows, song::CVelmoDoc& doc) : m_rows(rows), m_doc(doc) {}

  int TopRowCount() const override;
  widgets::MeterRow TopRow(int index) const override;
  /// The children shown: none for a collapsed folder.
  int ChildCount(int index) const override;
  widgets::MeterRow Child(int index, int child) const override;
  const void* CurrentTrack() const override;
  bool Playing() const override;
  bool TrackLevel(const void* track, float& level, int& kind) const override;

 private:
  const TrackRows& m_rows;
  song::CVelmoDoc& m_doc;
};

} // namespace views
