#include "song/files/NotePairing.h"

namespace songfiles {

void NotePairing::QueueBehind(Oldest& oldest, song::CSongEvent& on) {
  const auto index = static_cast<std::uint32_t>(m_later.size());
  m_later.push_back({&on, on.Data().time, kNone});
  const auto key = static_cast<std::size_t>(&oldest - m_oldest.data());
  if (oldest.later == kNone) {
    oldest.later = index;
  } else {
    m_later[m_lastLater[key]].next = index;
  }
  m_lastLater[key] = index;
}

void NotePairing::TakeNextInLine(Oldest& oldest) {
  const Later& next = m_later[oldest.later];
  oldest = {next.noteOn, next.time, next.next};
}

void NotePairing::ForgetWaiting() {
  for (std::uint32_t channel = 0; channel < 16; ++channel) {
    if (!(m_channelsWaited >> channel & 1)) continue;
    for (std::uint32_t key = 0; key < 128; ++key) m_oldest[channel << 7 | key] = Oldest{};
  }
  m_channelsWaited = 0;
  m_waitingCount = 0;
}

void NotePairing::Finish() {
  if (m_waitingCount == 0) return;
  for (std::uint32_t channel = 0; channel < 16; ++channel) {
    if (!(m_channelsWaited >> channel & 1)) continue;
    for (std::uint32_t key = 0; key < 128; ++key) {
      const Oldest& oldest = m_oldest[channel << 7 | key];
      if (!oldest.noteOn) continue;
      oldest.noteOn->SetNoteEnd(1, 64);
      for (std::uint32_t i = oldest.later; i != kNone; i = m_later[i].next)
        m_later[i].noteOn->SetNoteEnd(1, 64);
    }
  }
  ForgetWaiting();
}

} // namespace songfiles
