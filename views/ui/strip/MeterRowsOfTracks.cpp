/*
 * Answers the meter's questions straight from the row list and the song, keeping no copy, so each
 * call sees the present rows and heights. Indexes are not checked and must lie below the matching
 * count.
 */
#include "views/ui/strip/MeterRowsOfTracks.h"

#include "song/CVelmoDoc.h"
#include "views/model/TrackRows.h"

namespace views {
namespace {

widgets::MeterRow RowOf(const CTrkObj& entry) { return {entry.Track(), entry.Height()}; }

} // namespace

int MeterRowsOfTracks::TopRowCount() const { return static_cast<int>(m_rows.Rows().size()); }

widgets::MeterRow MeterRowsOfTracks::TopRow(int index) const { return RowOf(*m_rows.Rows()[index]); }

int MeterRowsOfTracks::ChildCount(int index) const {
  return static_cast<int>(m_rows.Rows()[index]->GetChildren(false).size());
}

// Uses the same GetChildren(false) list as ChildCount, so both agree on the numbering.
widgets::MeterRow MeterRowsOfTracks::Child(int index, int child) const {
  return RowOf(*m_rows.Rows()[index]->GetChildren(false)[child]);
}

const void* MeterRowsOfTracks::CurrentTrack() const { return m_doc.CurrentTrack(); }

bool MeterRowsOfTracks::Playing() const { return (m_doc.TransportBits() & song::kPlaying) != 0; }

bool MeterRowsOfTracks::TrackLevel(const void* track, float& level, int& kind) const {
  // A row without a track has no level; the outputs stay untouched.
  if (!track) return false;
  std::uint32_t source = 0;
  level = m_doc.GetTrackMeterValue(static_cast<song::Position>(const_cast<void*>(track)), source);
  kind = static_cast<int>(source);
  return true;
}

} // namespace views
