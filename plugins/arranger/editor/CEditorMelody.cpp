// The editor's searches for the melody the arranger harmonises: the song's melody marker, the
// first named user track, a channel; and the checks made before an arrangement starts.
#include "plugins/arranger/editor/CEditor.h"

#include "plugins/arranger/editor/ChordEvent.h"
#include "plugins/arranger/editor/TrackWalk.h"
#include "plugins/arranger/styles/StyleMarkers.h"

#include <algorithm>
#include <limits>

namespace arranger {

namespace {

constexpr DWORD kEditorMelodyAllKinds = 31;
constexpr DWORD kEveryEvent = MPEVENT_ALL_MASK;

/// The arranger's chord event in the master block: a meta event whose data starts 7F and whose
/// fourth byte is 1.
bool IsChordMarker(const tagMPEVENT& event) {
  // The size test comes before the indexing, so short data is never read past its end. Bytes 1 and
  // 2 are not compared and four bytes are enough, so a match here does not promise the eight bytes
  // PackChordCode reads.
  return event.eStatus == MPMETA && event.pData && event.dwSize >= 4 && event.pData[0] == 0x7F && event.pData[3] == 1;
}

} // namespace

// The blocks and the flag are reset together, because m_melodyFlag says that a search has filled
// m_selectedBlocks. m_otherTracks keeps its content until CollectOtherTracks runs again.
void CEditor::ClearSelection() {
  m_selectedBlocks.clear();
  m_melodyFlag = false;
}

// Looks only into the track's first block: a track whose notes begin in its second block gives
// false. SelectChannelBlocks and FindMelodyTrack call this while they hold a SharedSongLock, so
// the lock is taken nested on one thread.
bool CEditor::TrackHasEvent(DWORD trackId, DWORD filter) {
  SharedSongLock lock(m_link.song);
  DWORD block = 0, cursor = 0;
  _MPBLOCKINFO info{};
  if (!GetFirstBlk(trackId, &block, &info, &cursor, kEditorMelodyAllKinds) || block == 0) return false;
  bool found = false;
  // One event answers the question, so the visitor returns false to end the walk at the first
  // match.
  ForEachEvent(trackId, block, filter, [&](DWORD, const tagMPEVENT&) {
    found = true;
    return false;
  });
  return found;
}

// Appends to m_selectedBlocks without clearing it, so calls for several channels add up; callers
// clear first. When no track fits, both the blocks and m_melodyFlag stay as they were.
void CEditor::SelectChannelBlocks(DWORD channel) {
  DWORD chosen = 0;
  {
    SharedSongLock lock(m_link.song);
    ForEachTrack(*this, kMidiTracks, [&](DWORD id, const _MPTRACKINFO& info, const std::string&) {
      // The visitor cannot stop ForEachTrack, so `!chosen` makes the first match win and id 0
      // stands for none. TrackHasEvent comes last because it takes the lock and reads events,
      // which the cheap tests spare for most tracks.
      if (!chosen && info.dwKind == 2 && info.dwTrackNumber >= 1 && info.dwTrackNumber <= 15 && info.dwCh == channel &&
          TrackHasEvent(id, MPNOTE_ON))
        chosen = id;
    });
  }
  if (!chosen) return;
  SharedSongLock lock(m_link.song);
  DWORD block = 0, cursor = 0;
  _MPBLOCKINFO info{};
  for (int ok = GetFirstBlk(chosen, &block, &info, &cursor, kMidiTracks); ok && block != 0;
       ok = GetNextBlk(chosen, &block, &info, &cursor, kMidiTracks))
    m_selectedBlocks.push_back({chosen, block});
  m_melodyFlag = true;
}

bool CEditor::SelectMelodyByChannel() {
  ClearSelection();
  // Each channel adds the blocks of at most one track, so the selection can span up to seven
  // tracks.
  for (DWORD channel = 0; channel <= 6; ++channel) SelectChannelBlocks(channel);
  return !m_selectedBlocks.empty();
}

// Takes the named track with the lowest channel, not the first one walked. With channels 5, 2 and
// 2 in walk order, the 5 is chosen, the first 2 replaces it and the second 2 is rejected by `>=`.
// Blocks are appended, so a selection left from before would stay in front of them.
void CEditor::FindMelodyTrack() {
  DWORD chosen = 0, chosenChannel = std::numeric_limits<DWORD>::max();
  {
    SharedSongLock lock(m_link.song);
    ForEachTrack(*this, kMidiTracksWithNames, [&](DWORD id, const _MPTRACKINFO& info, const std::string& name) {
      if (info.dwTrackNumber < 1 || info.dwTrackNumber > 16 || name.empty() || info.dwCh >= chosenChannel) return;
      if (!TrackHasEvent(id, MPNOTE_ON)) return;
      chosen = id;
      chosenChannel = info.dwCh;
    });
  }
  if (!chosen) return;
  {
    SharedSongLock lock(m_link.song);
    DWORD block = 0, cursor = 0;
    _MPBLOCKINFO info{};
    for (int ok = GetFirstBlk(chosen, &block, &info, &cursor, kMidiTracks); ok && block != 0;
         ok = GetNextBlk(chosen, &block, &info, &cursor, kMidiTracks))
      m_selectedBlocks.push_back({chosen, block});
  }
  m_melodyFlag = true;
  // Must follow the loop that fills m_selectedBlocks, since that list decides which tracks are
  // left out.
  CollectOtherTracks();
}

// The chord flag, the selection and the marker are reset before the early return, so a song
// without a readable master block leaves no stale result. With several markers the selection
// gathers all their channels, while `melodyMarker` ends as the last one walked, even if its
// channel has no fitting track.
void CEditor::ScanMasterBlock(tagMPID* melodyMarker) {
  m_chordFlag = false;
  ClearSelection();
  *melodyMarker = {};
  DWORD track = 0, block = 0;
  _MPBLOCKINFO info{};
  if (!m_link.song || !GetMasterBlock(&track, &block, &info)) return;
  struct Marker {
    DWORD eventId;
    int channel;
  };
  // Markers are collected first and acted on after the walk, so SelectChannelBlocks does not walk
  // tracks from inside the event walk.
  std::vector<Marker> markers;
  {
    SharedSongLock lock(m_link.song);
    ForEachEvent(track, block, kEveryEvent, [&](DWORD eventId, const tagMPEVENT& event) {
      if (event.eStatus != MPMETA) return true;
      if (IsChordMarker(event)) m_chordFlag = true;
      _EDT_MEAS at{};
      // Event times count from the block's start, so an event at 0 in a block at 480 lies at 480.
      // At song time 0 the conversion is skipped and `at` keeps its initial value, which the test
      // below must accept as measure 1, beat 1, tick 0 for such a marker to count.
      if (event.rtTime != 0 || info.rtStart != 0) TimeToMeas(info.rtStart + event.rtTime, &at);
      int channel = 0;
      if (at.measure == 1 && at.beat == 1 && at.tick == 0 && ParseMelodyMarker(event, &channel))
        markers.push_back({eventId, channel});
      return true;
    });
  }
  for (const Marker& marker : markers) {
    SelectChannelBlocks(static_cast<DWORD>(marker.channel));
    *melodyMarker = {track, block, marker.eventId};
  }
  if (m_melodyFlag) CollectOtherTracks();
}

void CEditor::CollectOtherTracks() {
  m_otherTracks.clear();
  SharedSongLock lock(m_link.song);
  ForEachTrack(*this, kMidiTracks, [&](DWORD id, const _MPTRACKINFO& info, const std::string&) {
    if (info.dwTrackNumber < 1 || info.dwTrackNumber > 15) return;
    // Compares track ids only, as a selected track may appear once for each of its blocks.
    const bool selected = std::any_of(m_selectedBlocks.begin(), m_selectedBlocks.end(),
                                      [&](const _SEL_BLOCK_INFO& b) { return b.trackId == id; });
    if (!selected) m_otherTracks.push_back(id);
  });
}

bool CEditor::HasNamedUserTrack() {
  bool named = false;
  SharedSongLock lock(m_link.song);
  // The filter with names is needed here, because ForEachTrack hands over an empty string when the
  // host gives no name.
  ForEachTrack(*this, kMidiTracksWithNames, [&](DWORD, const _MPTRACKINFO& info, const std::string& name) {
    if (info.dwTrackNumber >= 1 && info.dwTrackNumber <= 15 && !name.empty()) named = true;
  });
  return named;
}

// Measures where the first and last notes start; how long the last note sounds plays no part. Both
// results are 0 on failure.
bool CEditor::GetMelodyRange(std::int32_t* firstMeasure, std::int32_t* lastMeasure) {
  *firstMeasure = *lastMeasure = 0;
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  std::int64_t last = std::numeric_limits<std::int64_t>::min();
  {
    SharedSongLock lock(m_link.song);
    for (const _SEL_BLOCK_INFO& selected : m_selectedBlocks) {
      _MPBLOCKINFO block{};
      // One unreadable block fails the whole range, while GetSelectedSpan skips such a block.
      if (!GetBlk(selected.trackId, selected.blockId, &block)) return false;
      ForEachEvent(selected.trackId, selected.blockId, MPNOTE_ON, [&](DWORD, const tagMPEVENT& event) {
        const std::int64_t tick = block.rtStart + event.rtTime;
        first = std::min(first, tick);
        last = std::max(last, tick);
        return true;
      });
    }
  }
  // The start values are the extremes the wrong way round, so `first > last` holds exactly when no
  // note was seen, which covers an empty selection too.
  if (first > last) return false;
  _EDT_MEAS at{};
  TimeToMeas(first, &at);
  *firstMeasure = at.measure;
  TimeToMeas(last, &at);
  *lastMeasure = at.measure;
  return true;
}

void CEditor::SelectSongSelectedBlocks() {
  m_selectedBlocks.clear();
  SharedSongLock lock(m_link.song);
  ForEachTrack(*this, kMidiTracks, [&](DWORD track, const _MPTRACKINFO&, const std::string&) {
    DWORD block = 0, cursor = 0;
    _MPBLOCKINFO info{};
    for (int ok = GetFirstBlk(track, &block, &info, &cursor, MPFILTER_SELECTED | kMidiTracks); ok && block != 0;
         ok = GetNextBlk(track, &block, &info, &cursor, MPFILTER_SELECTED | kMidiTracks))
      if (info.dwFlags & MPSTATE_SELECTED) m_selectedBlocks.push_back({track, block});
  });
}

// The start comes from notes but the end from block lengths. Blocks at 1920 and 7680 with lengths
// 3840 and 1920, whose first notes lie at 2040 and 7680, give 2040 to 9600. Without a note the
// start is 0 and the result is still true.
bool CEditor::GetSelectedSpan(std::int64_t* start, std::int64_t* end) {
  *start = *end = 0;
  if (m_selectedBlocks.empty()) return false;
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  SharedSongLock lock(m_link.song);
  for (const _SEL_BLOCK_INFO& selected : m_selectedBlocks) {
    _MPBLOCKINFO block{};
    if (!GetBlk(selected.trackId, selected.blockId, &block)) continue;
    *end = std::max(*end, block.rtStart + block.rtLength);
    // The first note of each kind in the block's order.
    ForEachEvent(selected.trackId, selected.blockId, MPNOTE_ON, [&](DWORD, const tagMPEVENT& event) {
      first = std::min(first, block.rtStart + event.rtTime);
      return false;
    });
    ForEachEvent(selected.trackId, selected.blockId, MPEVENT_LONG_MASK, [&](DWORD, const tagMPEVENT& event) {
      if (event.eStatus != MPSEQLONG || !event.pData || event.dwSize == 0 || event.pData[0] != 0) return true;
      first = std::min(first, block.rtStart + event.rtTime);
      return false;
    });
  }
  *start = first == std::numeric_limits<std::int64_t>::max() ? 0 : first;
  return true;
}

// True when every selected block can be read and at least one of them holds a note.
bool CEditor::CheckMelody() {
  std::int32_t first = 0, last = 0;
  return GetMelodyRange(&first, &last);
}

} // namespace arranger
