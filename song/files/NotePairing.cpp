#include "song/files/NotePairing.h"

#include <algorithm>

namespace songfiles {

NotePairing::NotePairing() {
  m_first.fill(kNone);
  m_last.fill(kNone);
}

void NotePairing::Clear() {
  for (const std::uint32_t key : m_touched) m_first[key] = m_last[key] = kNone;
  m_touched.clear();
  m_waitingCount = 0;
}

void NotePairing::GrowWaiting() {
  m_waiting.resize(std::max<std::size_t>(64, 2 * m_waiting.size()));
  m_waitingCapacity = static_cast<std::uint32_t>(m_waiting.size());
}

void NotePairing::Touch(std::uint32_t key) { m_touched.push_back(key); }

void NotePairing::Finish() {
  for (const std::uint32_t key : m_touched)
    for (std::uint32_t i = m_first[key]; i != kNone; i = m_waiting[i].next)
      m_waiting[i].noteOn->SetNoteEnd(1, 64);
}

} // namespace songfiles
