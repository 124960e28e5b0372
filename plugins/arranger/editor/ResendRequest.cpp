/*
 * Gathers re-send requests under one mutex until TryTake hands them over and empties the state.
 * Channel words alone decide whether something is pending; kinds and controllers just accumulate
 * beside them.
 */
#include "plugins/arranger/editor/ResendRequest.h"

#include <algorithm>

namespace arranger {
namespace {

bool AnyChannel(const ResendState& state) {
  return std::any_of(state.channels.begin(), state.channels.end(), [](int word) { return word != 0; });
}

} // namespace

ResendState ResendState::Full() {
  ResendState full;
  full.channels.fill(1);
  full.kinds = kFullResendKinds;
  full.controllers.fill(1);
  return full;
}

void ResendRequest::Request(DWORD channel, int value, DWORD kinds, const BYTE* controllers) {
  if (channel >= 16) return;
  std::lock_guard guard(m_lock);
  // The channel word is overwritten, so a value of 0 withdraws the channel, while its kinds stay
  // set.
  m_state.channels[channel] = value;
  m_state.kinds |= kinds;
  if (!controllers) return;
  for (std::size_t number = 0; number < m_state.controllers.size(); ++number)
    if (controllers[number]) m_state.controllers[number] = 1;
}

void ResendRequest::RequestFull() {
  const ResendState full = ResendState::Full();
  std::lock_guard guard(m_lock);
  m_state = full;
}

bool ResendRequest::IsPending() const {
  std::lock_guard guard(m_lock);
  return AnyChannel(m_state);
}

bool ResendRequest::TryTake(ResendState& taken) {
  // A blocking lock here would make the transport thread wait for the requesting one.
  std::unique_lock guard(m_lock, std::try_to_lock);
  if (!guard.owns_lock()) return false;
  if (!AnyChannel(m_state)) return false;
  taken = m_state;
  m_state = ResendState{};
  return true;
}

} // namespace arranger
