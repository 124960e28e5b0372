/*
 * Broadcasts navigation events, URL offers and progress to the connected sinks, and keeps the
 * ready count that decides whether an event goes out. FireNavEvent is the gated path, which
 * SetSecureState and CountViewState also use; the other broadcasts ignore the count.
 */
#include "content/pathwarden/NavigationEvents.h"

#include "content/navigation/BstrText.h"

namespace pathwarden {

HRESULT NavigationEvents::FireNavEvent(int code) {
  if (!IsViewReady()) {
    if (code == kNavEventContentChanged) m_contentChangedPending = true;
    return S_OK;
  }
  HRESULT result = S_OK;
  m_sinks.Broadcast([&](IPathwardenEventSink* sink) {
    // One failure sticks: a later sink that answers S_OK does not reset the result.
    if (sink->OnNavEvent(code) != S_OK) result = E_FAIL;
  });
  return result;
}

void NavigationEvents::FireNavEventToAll(int code) {
  m_sinks.Broadcast([&](IPathwardenEventSink* sink) { sink->OnNavEvent(code); });
}

HRESULT NavigationEvents::FireBeforeNavigate(const std::string& url, BOOL* cancel) {
  navigation::OwnedBstr text(url);
  HRESULT result = S_OK;
  m_sinks.Broadcast([&](IPathwardenEventSink* sink) {
    if (sink->OnBeforeNavigate(text.Get(), cancel) != S_OK) result = E_FAIL;
  });
  return result;
}

void NavigationEvents::FireProgressChange(LONG progress, LONG progressMax) {
  m_sinks.Broadcast([&](IPathwardenEventSink* sink) { sink->OnProgressChange(progress, progressMax); });
}

void NavigationEvents::SetSecureState(int state) {
  if (state == m_secureState) return;
  m_secureState = state;
  FireNavEvent(state != 0 ? kNavEventSecure : kNavEventNotSecure);
}

bool NavigationEvents::CountViewState(int state) {
  if (state != 1) {
    --m_viewReadyCount;
    return false;
  }
  // The count can go below zero: two not-ready reports take 1 to -1, so the first ready report
  // gives 0 and only the second, giving 1, succeeds.
  if (++m_viewReadyCount <= 0) return false;
  if (m_contentChangedPending) {
    m_contentChangedPending = false;
    FireNavEvent(kNavEventContentChanged);
  }
  return true;
}

} // namespace pathwarden
