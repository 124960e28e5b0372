/*
 * Tracks, under one mutex, the count and flags that tell the page's end or the last returning
 * fetch, whichever comes later, that the data-arrived event is due.
 */
#include "content/pathwarden/templates/PageRefreshState.h"

namespace pathwarden {

PageRefreshState& PageRefreshState::Process() {
  static PageRefreshState state;
  return state;
}

void PageRefreshState::BeginPage() {
  std::lock_guard lock(m_lock);
  m_pageEnded = false;
  m_queriesDrained = false;
}

bool PageRefreshState::EndPage() {
  std::lock_guard lock(m_lock);
  // TakeDueEvent runs only after a drain; otherwise m_dataArrived stays set for CompleteQuery to
  // report later.
  const bool due = m_queriesDrained && TakeDueEvent();
  m_queriesDrained = false;
  m_pageEnded = true;
  return due;
}

int PageRefreshState::CountQuery(const std::function<int()>& query) {
  std::lock_guard lock(m_lock);
  const int result = query();
  if (result == 2) {
    ++m_pendingServerQueries;
    // One fetch back and another queued is no longer drained, so the page's end must wait again.
    m_queriesDrained = false;
  }
  return result;
}

bool PageRefreshState::CompleteQuery(bool gotData) {
  std::lock_guard lock(m_lock);
  if (gotData) m_dataArrived = true;
  if (m_pendingServerQueries > 0) --m_pendingServerQueries;
  if (m_pendingServerQueries != 0) return false;
  if (m_pageEnded) return TakeDueEvent();
  m_queriesDrained = true;
  return false;
}

bool PageRefreshState::TakeDueEvent() {
  const bool due = m_dataArrived;
  m_dataArrived = false;
  return due;
}

} // namespace pathwarden
