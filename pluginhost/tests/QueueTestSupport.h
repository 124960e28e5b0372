#pragma once
// A song with its track index map and a node pool, and helpers that queue notes on its tracks.

#include "pluginhost/CMPEventQueue.h"
#include "song/CVelmoDoc.h"
#include "song/PositionHandles.h"

#include <string>
#include <vector>

namespace pluginhosttest {

/// A track state word: silent or playing, and a transposition (128: none).
inline std::uint32_t TrackState(bool silent, std::int32_t transpose = 128) {
  return (silent ? 1u : 0u) | static_cast<std::uint32_t>(static_cast<std::uint16_t>(transpose))
                                  << 16;
}

struct QueueSong {
  song::CVelmoDoc doc;
  pluginhost::EventNodePool pool{512};

  /// The handle of track `index` as player events carry it.
  DWORD Track(std::int32_t index) {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    return song::PositionHandles::HandleOf(doc.FindTrackPosition(index));
  }
  /// Appends a note event to `queue`; returns the node.
  pluginhost::CMPEventNode* Add(pluginhost::CMPEventQueue& queue, _MPEVENT_TYPE kind, BYTE note,
                                BYTE velocity, LONGLONG time, DWORD track, DWORD port = 1,
                                std::int64_t lengthSamples = 0) {
    pluginhost::CMPEventNode* node = queue.NewNode();
    node->event.eStatus = kind;
    node->event.byPost1 = note;
    node->event.byPost2 = velocity;
    node->event.byPost3 = 64;
    node->event.rtTime = time;
    node->event.dwTrackID = track;
    node->event.dwPortID = port;
    node->lengthSamples = lengthSamples;
    queue.AddTail(node);
    return node;
  }
};

/// "kind:note@time" for every node of a queue (on, off, cc, other).
inline std::vector<std::string> Contents(const pluginhost::CMPEventQueue& queue) {
  std::vector<std::string> out;
  for (const pluginhost::CMPEventNode* n = queue.Head(); n; n = pluginhost::CMPEventQueue::Next(n)) {
    const char* kind = n->event.eStatus == MPNOTE_ON    ? "on"
                       : n->event.eStatus == MPNOTE_OFF ? "off"
                       : n->event.eStatus == MPCNTRL_CHNG ? "cc"
                                                          : "other";
    out.push_back(std::string(kind) + ":" + std::to_string(n->event.byPost1) + "@" +
                  std::to_string(n->Time()));
  }
  return out;
}

} // namespace pluginhosttest
