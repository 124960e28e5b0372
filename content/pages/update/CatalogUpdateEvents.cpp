#include "content/pages/update/CatalogUpdateEvents.h"

namespace pages {

void CEventQueue::Put(const CBitsEvent& event) {
  {
    const std::lock_guard guard(m_lock);
    m_events.push_back(event);
  }
  m_arrivals.Release(1);
}

CBitsEvent CEventQueue::Take() {
  const std::lock_guard guard(m_lock);
  if (m_events.empty()) return {};
  const CBitsEvent event = m_events.front();
  m_events.pop_front();
  return event;
}

} // namespace pages
