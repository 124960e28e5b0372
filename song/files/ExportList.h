#pragma once
// ExportList: the song's events laid out on one time line for a Standard MIDI File writer:
// collected from tracks (channel and transposition applied), unrolled into play order, and
// with the song model's compound events expanded into plain MIDI messages. Long data either
// points into the song (which the writer holds under a shared lock) or into the list's own
// storage. Every step is n log n at most; a step with nothing to do leaves the list as it is.
// The expansion steps run in one walk over the list, handing each event out as it is made.

#include "song/CEventListBuilder.h"
#include "song/CTrack.h"
#include "song/CVelmoDoc.h"
#include "song/files/ExportExpansion.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace songfiles {

/// The number of events that AddTrack takes from the track (0 for a track that is not MIDI).
std::size_t CountTrackEvents(song::CVelmoDoc& doc, song::Position track);

class ExportList {
 public:
  /// The events in time order (song ticks from the song start).
  const std::vector<song::SongEventData>& Events() const { return m_events; }

  /// Empties the list; the room it took stays for the next events.
  void Clear();

  /// Adds the events of a MIDI track (other kinds add nothing), in block order, with song
  /// times; the track's channel (0 to 15) and enabled transposition are applied. With
  /// `smpte` or `subFrames` not 0 and `master` set, an SMPTE-offset meta event follows the
  /// other time-0 events. Keeps the list in time order, later tracks after equal times.
  void AddTrack(song::CVelmoDoc& doc, song::Position track, bool master, std::uint32_t smpte,
                std::uint32_t subFrames);

  /// Unrolls the list into the play order of the song's structure marks.
  void ApplyPlayOrder(song::CVelmoDoc& doc);

  /// Hands `sink` the events in time order with the five expansions applied, one after the
  /// other: long sequencer events to SysEx plus note-on, note-offs, patches to bank select and
  /// program change, RPN and NRPN to controllers. The list stays as it is.
  template <class Sink>
  void Expand(Sink&& sink) const {
    expansion::ExpandEvents(m_events, m_types, m_inOrder, sink);
  }

  /// Moves the events that `take` accepts, in order, into `to`; the others close up in place.
  template <class Take>
  void MoveInto(ExportList& to, Take take) {
    std::size_t kept = 0;
    for (auto& e : m_events) {
      if (take(e)) {
        to.m_inOrder &= to.m_events.empty() || to.m_events.back().time <= e.time;
        to.m_events.push_back(e);
      } else {
        m_events[kept++] = e;
      }
    }
    m_events.resize(kept);
    to.m_types |= m_types;
    to.m_shared.push_back(m_storage);
  }

 private:
  std::uint8_t* Store(const std::uint8_t* data, std::size_t size);

  using Storage = std::deque<std::vector<std::uint8_t>>;
  std::vector<song::SongEventData> m_events;
  // Kept as the events come and go, so that the expansion need not look at every event first:
  // a list that large no longer stays near at hand between two walks.
  std::uint32_t m_types = 0;  ///< every type among the events (and maybe some that left)
  bool m_inOrder = true;      ///< the events are in time order
  std::shared_ptr<Storage> m_storage = std::make_shared<Storage>();
  std::vector<std::shared_ptr<Storage>> m_shared;  ///< storage of events moved in
};

} // namespace songfiles
