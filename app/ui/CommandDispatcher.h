#pragma once
// CommandDispatcher: the frame's command map. Menu items, tool-bar buttons and shortcuts all
// reach their work through one table of command ids (single ids or id ranges), each with an
// optional update handler that says whether the command is enabled and checked before a menu
// or a bar shows it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

/// What an update handler tells about a command; enabled and unchecked unless it says more.
struct CommandState {
  bool enabled = true;
  bool checked = false;
  /// The item's text when the command makes its own (UTF-8); empty keeps the menu's text.
  std::string text;
};

class CommandDispatcher {
 public:
  using Handler = std::function<void(std::uint16_t command)>;
  using UpdateHandler = std::function<void(std::uint16_t command, CommandState& state)>;

  /// Routes `first`..`last` (inclusive) to `handler`; a later entry for the same id wins.
  void On(std::uint16_t first, std::uint16_t last, Handler handler);
  void On(std::uint16_t command, Handler handler) { On(command, command, std::move(handler)); }
  /// Registers the update handler of `first`..`last`.
  void OnUpdate(std::uint16_t first, std::uint16_t last, UpdateHandler handler);
  void OnUpdate(std::uint16_t command, UpdateHandler handler) {
    OnUpdate(command, command, std::move(handler));
  }

  /// Runs the command's handler unless its update handler disables it; true when it ran.
  /// [UI thread]
  bool Dispatch(std::uint16_t command) const;
  /// The command's state: a command without a handler is disabled; one without an update
  /// handler is enabled. [UI thread]
  CommandState State(std::uint16_t command) const;
  /// True when a handler is registered for the id.
  bool Handles(std::uint16_t command) const { return Find(m_handlers, command) != nullptr; }

 private:
  template <class F>
  struct Range {
    std::uint16_t first;
    std::uint16_t last;
    F function;
  };
  template <class F>
  static const F* Find(const std::vector<Range<F>>& ranges, std::uint16_t command);

  std::vector<Range<Handler>> m_handlers;
  std::vector<Range<UpdateHandler>> m_updates;
};

} // namespace app
