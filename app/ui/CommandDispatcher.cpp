/*
 * Looks commands up in two lists of id ranges, one for handlers and one for state updates.
 * Dispatch asks State first, so a disabled command never runs.
 */
#include "app/ui/CommandDispatcher.h"

namespace app {

// With 10 to 20 registered first and 15 later, 15 finds the later entry and 16 the earlier. The
// pointer is valid until the list grows.
template <class F>
const F* CommandDispatcher::Find(const std::vector<Range<F>>& ranges, std::uint16_t command) {
  // Newest first, so that a later registration overrides an earlier range.
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
    if (command >= it->first && command <= it->last) return &it->function;
  return nullptr;
}

void CommandDispatcher::On(std::uint16_t first, std::uint16_t last, Handler handler) {
  m_handlers.push_back({first, last, std::move(handler)});
}

void CommandDispatcher::OnUpdate(std::uint16_t first, std::uint16_t last, UpdateHandler handler) {
  m_updates.push_back({first, last, std::move(handler)});
}

CommandState CommandDispatcher::State(std::uint16_t command) const {
  CommandState state;
  // Without a handler the update handler is not even asked.
  if (!Handles(command)) {
    state.enabled = false;
    return state;
  }
  if (const UpdateHandler* update = Find(m_updates, command)) (*update)(command, state);
  return state;
}

bool CommandDispatcher::Dispatch(std::uint16_t command) const {
  const Handler* handler = Find(m_handlers, command);
  if (!handler || !State(command).enabled) return false;
  (*handler)(command);
  return true;
}

} // namespace app
