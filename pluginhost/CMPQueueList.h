#pragma once
// CMPQueueList: a queue that takes the events a receiving queue collected: all of them
// (Detach), or filtered by the tracks' play states for the MIDI thru (DispatchThru), which
// also keeps the sounding notes and each track's activity and runs media commands.

#include "pluginhost/CMPEventQueue.h"

namespace pluginhost {

class CMPQueueList : public CMPEventQueue {
 public:
  using CMPEventQueue::CMPEventQueue;

  /// Moves every node of `source` to this queue's tail, in order. True.
  bool Detach(CMPEventQueue& source);
  /// Moves the nodes of `source` to the tail, dropping those of silent tracks (except system
  /// exclusive events of the master track), recording notes as sounding and counting track
  /// activity. An MPMCI event whose text holds a space runs its verb (before the first space)
  /// on its path (after it) through the media command hook. [MIDI input thread]
  void DispatchThru(CMPEventQueue& source);
};

} // namespace pluginhost
