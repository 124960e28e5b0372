#pragma once
// The owned wrapper of one player event: it holds the event's extension reference, its long
// data and its wave path, and frees them when it is cleared or destroyed.
#include "player/PlayerContract.h"

namespace mixer {

class MPEventHolder {
 public:
  MPEventHolder() { Zero(); }
  ~MPEventHolder() { Clear(); }
  MPEventHolder(const MPEventHolder&) = delete;
  MPEventHolder& operator=(const MPEventHolder&) = delete;

  /// Releases what the event owns and zeroes it.
  void Clear() {
    ClearMPEvent(m_event);
    Zero();
  }
  tagMPEVENT& Event() { return m_event; }
  const tagMPEVENT& Event() const { return m_event; }

 private:
  void Zero();
  tagMPEVENT m_event;
};

}  // namespace mixer
