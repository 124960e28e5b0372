#include "plugins/arranger/editor/ResendRequest.h"

#include <algorithm>

namespace arranger {

void ResendRequest::Request(DWORD channel, int value, DWORD kinds, const BYTE* controllers) {
  if (channel >= 16) return;
  std::lock_guard guard(m_lock);
  m_state.channels[channel] = value;
  m_state.kinds |= kinds;
  if (!controllers) return;
  for (std::size_t number = 0; number < m_state.controllers.size(); ++number)
    if (controllers[number]) m_state.controllers[number] = 1;
}

void ResendRequest::RequestFull() {
  std::lock_guard guard(m_lock);
  m_state.channels.fill(1);
  m_state.kinds = kFullResendKinds;
  m_state.controllers.fill(1);
}

bool ResendRequest::IsPending() const {
  std::lock_guard guard(m_lock);
  return std::any_of(m_state.channels.begin(), m_state.channels.end(), [](int word) { return word != 0; });
}

ResendState ResendRequest::Take() {
  std::lock_guard guard(m_lock);
  ResendState taken = m_state;
  m_state = ResendState{};
  return taken;
}

} // namespace arranger
