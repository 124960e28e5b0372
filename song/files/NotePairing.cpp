/*
 * Lines up note-ons that wait on the same key, as linked lists threaded by index through one
 * shared vector whose entries stay until Finish clears them all.
 */
#include "song/files/NotePairing.h"

namespace songfiles {

void NotePairing::QueueBehind(Oldest& oldest, song::CSongEvent& on) {
  const auto index = static_cast<std::uint32_t>(m_later.size());
  m_later.push_back({&on, on.Data().time, kNone});
  const auto key = static_cast<std::size_t>(&oldest - m_oldest.data());
  if (oldest.later == kNone) {
    oldest.later = index;
  } else {
    // m_lastLater holds a usable index only while the key has a queue, which `oldest.later` tells.
    m_later[m_lastLater[key]].next = index;
  }
  m_lastLater[key] = index;
}

void NotePairing::TakeNextInLine(Oldest& oldest) {
  const Later& next = m_later[oldest.later];
  oldest = {next.noteOn, next.time, next.next};
}

void NotePairing::Finish(std::uint32_t channels) {
  for (std::uint32_t channel = 0; channel < 16; ++channel) {
    if (!(channels >> channel & 1)) continue;
    for (Oldest* oldest = &m_oldest[channel << 7]; oldest != &m_oldest[(channel + 1) << 7]; ++oldest) {
      if (!oldest->noteOn) continue;
      oldest->noteOn->SetNoteEnd(1, 64);
      for (std::uint32_t i = oldest->later; i != kNone; i = m_later[i].next)
        m_later[i].noteOn->SetNoteEnd(1, 64);
      *oldest = Oldest{};
    }
  }
  // Drops every index at once, so `channels` must cover each channel that still has a queue.
  m_later.clear();
}

} // namespace songfiles
