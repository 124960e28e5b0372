#pragma once
// PlayerStages: the plug-in side of the transport's scheduling. Each window's events of a
// track pass through the track's plug-ins whose Type has bit 0x1 (the track stage), then the
// window's events of every track through the song's plug-ins with Type bit 0x2 (the song
// stage); a plug-in reads, changes, moves, inserts and deletes events through the event list
// of a player event queue. Tracks and songs without such plug-ins cost one look at their
// plug-in list per window.
//
// It also keeps the played-events queue: a copy of every event handed to the core, with the
// notes that sound and each track's activity, for the player's consumers. DrainEventQueue
// turns the notes still sounding there into note-offs.
//
// [transport thread; DrainEventQueue and the played-events queue under the queue's section]

#include "engine/transport/ScheduledEvent.h"
#include "pluginhost/CMPEventQueue.h"

#include <cstdint>
#include <vector>

namespace song {
class CVelmoDoc;
}
namespace pluginhost {
class CPluginManager;
}

namespace transport {

/// Type bits of a plug-in entry that select the playback stages.
inline constexpr DWORD kStageTrack = 0x1;
inline constexpr DWORD kStageSong = 0x2;

class PlayerStages {
 public:
  explicit PlayerStages(song::CVelmoDoc& doc);

  /// Runs the entries of `manager` (may be null) whose Type has `typeBit` and that can process
  /// over events[first ..] for the window [from, to) with `stageFlags` (times shifted by
  /// `offset` 100-ns units for the plug-ins) and puts what they leave, in time order, in their
  /// place. Events the plug-ins insert without a known track belong to `defaultTrack`. The
  /// events stay as they were when no entry qualifies or the stage queue cannot hold them.
  void Run(pluginhost::CPluginManager* manager, DWORD typeBit, std::vector<ScheduledEvent>& events,
           std::size_t first, std::int32_t from, std::int32_t to, std::uint32_t stageFlags,
           std::int64_t offset, std::uint16_t defaultTrack);

  /// Records an event handed to the core at `tick` in the played-events queue: the notes that
  /// ended by then become note-offs there, a note-on sounds until tick + its length.
  void Played(const ScheduledEvent& event, std::int32_t tick);
  /// Every note still sounding in the played-events queue becomes a note-off at the end of its
  /// main list (at `tick`, or its own end when earlier), its track's activity lowered. Returns
  /// the number of notes drained.
  std::uint32_t DrainEventQueue(std::int32_t tick);
  /// Empties the played-events queue (starts and stops).
  void ClearPlayed();
  /// The per-track states of the played-events queue (one word per track in track order).
  void SetTrackStates(std::uint32_t count, const std::uint32_t* words);

  pluginhost::CMPEventQueue& PlayedEvents() { return m_played; }

 private:
  bool Fill(const std::vector<ScheduledEvent>& events, std::size_t first);
  void TakeBack(std::vector<ScheduledEvent>& events, std::size_t first, std::uint16_t defaultTrack);
  void EndSoundingBefore(std::int32_t tick);
  void AppendNoteOff(const tagMPEVENT& sounding, LONGLONG time);

  song::CVelmoDoc& m_doc;
  pluginhost::EventNodePool m_stagePool;
  pluginhost::EventNodePool m_playedPool;
  pluginhost::CMPEventQueue m_stage;
  pluginhost::CMPEventQueue m_played;
};

} // namespace transport
